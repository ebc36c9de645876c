#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/ray.h"

namespace veltrune {

/// Looks along its object's +z and draws the layers of its mask; the object's scale plays no role.
///
/// `<camera name="Main Camera" tag="MainCamera" fov="60" layers="Default" depth="0" background="#000000"/>`;
/// `size="1"` makes it orthographic. Also `near` and `far`.
class Camera final : public Component {
public:
    /// The active camera whose object is tagged "MainCamera".
    static Ref<Camera> Main();
    /// Active cameras, back to front.
    static std::vector<Ref<Camera>> All();
    /// The frontmost active camera that draws a layer.
    static Ref<Camera> ForLayer(Layer layer);

    bool IsOrthographic() const { return _isOrthographic; }
    void SetOrthographic(bool orthographic) { _isOrthographic = orthographic; }
    /// Half the height of the view, in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    /// Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float Aspect() const;
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    void SetClipRange(float nearClip, float farClip);
    /// A camera of higher depth draws later.
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    LayerMask Mask() const { return _mask; }
    void SetMask(LayerMask mask) { _mask = mask; }
    bool Draws(Layer layer) const { return (_mask & MaskOf(layer)) != 0; }
    /// What the camera clears to; with alpha 0, the default, it draws over the cameras behind it.
    const Color& Background() const { return _background; }
    void SetBackground(const Color& color) { _background = color; }

    /// World to view space, in which +z is forward.
    Mat4 ViewMatrix() const;
    /// View space to OpenGL clip space.
    Mat4 ProjectionMatrix() const;

    // Viewport points run from (0, 0), bottom left, to (1, 1); screen points are Screen pixels. In both, z is the
    // distance in front of the camera.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// Starts on the near plane.
    Ray ScreenPointToRay(const Vec2& screen) const;

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 HalfExtentAt(float distance) const;

    bool _isOrthographic = false;
    float _orthographicSize = 1;
    float _fieldOfView = 60;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    int _depth = 0;
    LayerMask _mask = MaskOf(Layer::kDefault);
    Color _background{0, 0, 0, 0};
};

}  // namespace veltrune
