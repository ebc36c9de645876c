#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/ray.h"

namespace veltrune {

/// A box in its object's local space that rays and touches hit; it may be flat.
/// `<collider size="300 120" center="0 10"/>` inside the object's element.
class BoxCollider : public Component {
public:
    /// Those that are active and enabled, in creation order. Skip the doomed ones.
    static std::span<BoxCollider* const> All();

    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size) { _size = size; }
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center) { _center = center; }

    /// How far along the ray it enters the box. A ray that starts inside does not hit.
    std::optional<float> Intersect(const Ray& ray) const;

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 _size{1};
    Vec3 _center{0};
};

struct RaycastHit {
    Ref<BoxCollider> collider;
    Ref<Object> object;
    Vec3 point{0};
    float distance = 0;
};

/// Every hit, nearest first; equal distances in creation order.
std::vector<RaycastHit> RaycastAll(const Ray& ray, LayerMask layers = kAllLayers);
/// The nearest hit.
std::optional<RaycastHit> Raycast(const Ray& ray, LayerMask layers = kAllLayers);

}  // namespace veltrune
