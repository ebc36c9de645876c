/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen.
 * Main, All and ForLayer choose from that list, which OnEnable and OnDisable maintain. The
 * conversions all rest on HalfExtentAt, the half size of the view at a distance, so that picking
 * and projection agree; the screen variants only scale the viewport ones by Screen::Size.
 */
#include "engine/scene/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/screen.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

// A doomed camera may still be listed, so whoever reads this has to filter.
std::vector<Camera*> cameras;

}  // namespace

VELTRUNE_ELEMENT("camera", Camera);

Ref<Camera> Camera::Main() {
    for (Camera* camera : cameras) {
        if (!camera->IsDoomed() && camera->GetObject().Tag() == "MainCamera") return camera;
    }
    return nullptr;
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> all(cameras.begin(), cameras.end());
    std::erase_if(all, [](Camera* camera) { return camera->IsDoomed(); });
    // Cameras of equal depth fall back to their instance id, which keeps the drawing order the
    // same from call to call.
    std::ranges::sort(all, {}, [](Camera* camera) { return std::pair(camera->_depth, camera->InstanceId()); });
    return all;
}

Ref<Camera> Camera::ForLayer(Layer layer) {
    Ref<Camera> front;
    for (Camera* camera : All()) {
        // All runs back to front, so the last match is the frontmost; with no match the result
        // stays null.
        if (camera->Draws(layer)) front = camera;
    }
    return front;
}

float Camera::Aspect() const { return Screen::Aspect(); }

void Camera::SetClipRange(float nearClip, float farClip) {
    _nearClip = nearClip;
    _farClip = farClip;
}

Mat4 Camera::ViewMatrix() const {
    // The inverse of the object's placement: the move by -position applies first, then the
    // conjugate, which undoes a unit rotation.
    return glm::translate(glm::mat4_cast(glm::conjugate(GetObject().Rotation())), -GetObject().Position());
}

Mat4 Camera::ProjectionMatrix() const {
    if (!_isOrthographic) return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _nearClip, _farClip);
    const Vec2 half = HalfExtentAt(0);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, _nearClip, _farClip);
}

Vec2 Camera::HalfExtentAt(float distance) const {
    // With a field of view of 60 and a distance of 10, the half height is 10 * tan(30°) = 5.77,
    // and at an aspect of 0.75 the half width is 4.33. An orthographic view ignores the distance.
    const float height = _isOrthographic ? _orthographicSize : distance * std::tan(glm::radians(_fieldOfView) / 2);
    return {height * Aspect(), height};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 view(ViewMatrix() * Vec4(world, 1));
    const Vec2 half = HalfExtentAt(view.z);
    // In the plane of a perspective camera the view has no extent; the centre is returned rather
    // than dividing by zero.
    if (half.y == 0) return {0.5f, 0.5f, view.z};
    return {Vec2(view) / half * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const Vec3 view((Vec2(viewport) * 2.0f - 1.0f) * HalfExtentAt(viewport.z), viewport.z);
    return GetObject().Position() + GetObject().Rotation() * view;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return WorldToViewportPoint(world) * Vec3(Screen::Size(), 1);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(screen / Vec3(Screen::Size(), 1));
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 origin = ScreenToWorldPoint({screen, _nearClip});
    if (_isOrthographic) return {origin, GetObject().Forward()};
    // Both points lie on the same line of sight, so the clip distances must differ or there is no
    // direction to normalise.
    return {origin, glm::normalize(ScreenToWorldPoint({screen, _farClip}) - origin)};
}

void Camera::Read(const TemplateNode& node) {
    // The presence of "size" alone picks the projection; without it the camera becomes
    // perspective.
    _isOrthographic = node.Read("size", _orthographicSize);
    node.Read("fov", _fieldOfView);
    node.Read("near", _nearClip);
    node.Read("far", _farClip);
    node.Read("depth", _depth);
    node.Read("background", _background);
    if (std::vector<std::string> layers; node.Read("layers", layers)) {
        // The listed layers replace the default mask rather than add to it: Default and UI give 1
        // | 2 = 3.
        _mask = 0;
        for (const std::string& name : layers)
            _mask |= MaskOf(static_cast<Layer>(node.IndexOf("layers", name, kLayerNames)));
    }
}

void Camera::CopyFrom(const Component& source) {
    const auto& other = static_cast<const Camera&>(source);
    _isOrthographic = other._isOrthographic;
    _orthographicSize = other._orthographicSize;
    _fieldOfView = other._fieldOfView;
    _depth = other._depth;
    _mask = other._mask;
    _background = other._background;
    SetClipRange(other._nearClip, other._farClip);
}

void Camera::OnEnable() { cameras.push_back(this); }

void Camera::OnDisable() { std::erase(cameras, this); }

}  // namespace veltrune
