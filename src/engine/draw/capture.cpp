/*
 * Builds draw lists for a camera's view or the whole screen and hands them to the graphics device.
 * Both camera functions paint through the same helper, so what is prepared ahead matches what a
 * later capture draws. A captured texture keeps its list until its pixels are wanted, while a
 * screenshot is drawn at once.
 */
#include "engine/draw/capture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/draw/gl_device.h"
#include "engine/draw/scene_painter.h"

namespace veltrune {

namespace {

DrawList PaintCaptured(const Camera& camera, Vec2 origin, Vec2 size, float scale) {
    const PixelRect area{static_cast<int>(origin.x), static_cast<int>(origin.y), std::max(1, static_cast<int>(size.x)),
                         std::max(1, static_cast<int>(size.y))};
    // The scale applies to the size already cut to whole units: 100.7 at 0.5 gives 50 pixels.
    const PixelSize pixels{std::max(1, static_cast<int>(std::lround(area.width * scale))),
                           std::max(1, static_cast<int>(std::lround(area.height * scale)))};
    return ScenePainter().PaintCamera(camera, area, pixels);
}

}  // namespace

TexturePtr CaptureCamera(const Camera& camera, Vec2 origin, Vec2 size, float scale) {
    DrawList list = PaintCaptured(camera, origin, size, scale);
    // Read first, because the lambda below moves the list away.
    const PixelSize pixels = list.Target();
    return std::make_shared<Texture>(
        "Capture", pixels, [list = std::move(list)] { return GlDevice::Instance().DrawToImage(list); },
        Texture::Making::kOnDevice);
}

void PrepareCamera(const Camera& camera, Vec2 origin, Vec2 size, float scale, std::size_t most) {
    if (GlDevice::IsOpen()) GlDevice::Prepare(PaintCaptured(camera, origin, size, scale), most);
}

Image TakeScreenshot(PixelSize size) { return GlDevice::Instance().DrawToImage(ScenePainter().PaintScreen(size)); }

void SaveScreenshot(const std::filesystem::path& file, PixelSize size) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    // The flush brings late write errors into the stream before the check.
    stream << TakeScreenshot(size).EncodePng() << std::flush;
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace veltrune
