#pragma once

#include <string>

#include "engine/draw/capture.h"

namespace veltrune {

/// Pictures of what a camera sees. Despite its name, `centerPos` is the bottom left corner, in screen pixels.
class CaptureUtils {
public:
    static TexturePtr CameraCapture(const Camera& camera, Vec2 centerPos, Vec2 size, float scale = 1) {
        return CaptureCamera(camera, centerPos, glm::floor(size), scale);
    }
    /// As a PNG.
    static std::string CameraCaptureToBytes(const Camera& camera, Vec2 centerPos, Vec2 size) {
        return CameraCapture(camera, centerPos, size)->Pixels().EncodePng();
    }
};

}  // namespace veltrune
