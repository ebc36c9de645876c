#pragma once

#include <cstddef>
#include <filesystem>

#include "engine/base/math.h"
#include "engine/draw/texture.h"

namespace veltrune {

class Camera;

inline constexpr PixelSize kScreenshotSize{720, 960};

/// What one camera sees right now of a rectangle of the logical screen, given by its bottom left corner; it may reach
/// outside the screen. The pixels are only drawn once they are needed. `Pixels().EncodePng()` gives a PNG with alpha.
/// At a `scale` below 1 the picture has that many pixels to one of the screen, as a window that shows it so smaller.
TexturePtr CaptureCamera(const Camera& camera, Vec2 origin, Vec2 size, float scale = 1);
/// Gets ready at most `most` of the pictures that the same capture would draw and the device lacks, so that the frame
/// that first shows them, captured or not, has less to do. Nothing without a window.
void PrepareCamera(const Camera& camera, Vec2 origin, Vec2 size, float scale, std::size_t most);

/// The picture that the window would show now. Works without a window.
Image TakeScreenshot(PixelSize size = kScreenshotSize);
/// Makes the folder if need be. Throws when the file cannot be written.
void SaveScreenshot(const std::filesystem::path& file, PixelSize size = kScreenshotSize);

}  // namespace veltrune
