/*
 * Finds which boxes a ray hits. Enabled colliders stand in one list sorted by instance id;
 * RaycastAll filters it by layer, asks each box's Intersect for a distance and sorts the hits by
 * it, and Raycast takes the first. Intersect moves the ray into the box's local space, where the
 * box is aligned with the axes.
 */
#include "engine/scene/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

constexpr float kTiny = 1e-7f;

std::vector<BoxCollider*> colliders;

/// The object's axes in the world. One that is scaled to nothing is given a trace of length, so that a box flattened
/// by its scale is still hit; with two such there is nothing left to hit.
std::optional<glm::mat3> InvertibleAxes(const Object& object) {
    glm::mat3 axes(object.WorldMatrix());
    for (int axis = 0; axis < 3; ++axis) {
        if (axes[axis] != Vec3(0)) continue;
        // With scale (2, 3, 0) and no rotation, the cross product of the other two axes is (0, 0,
        // 6), so the lost axis becomes (0, 0, 0.0001).
        const Vec3 normal = glm::cross(axes[(axis + 1) % 3], axes[(axis + 2) % 3]);
        if (normal == Vec3(0)) return std::nullopt;
        axes[axis] = glm::normalize(normal) * 1e-4f;
    }
    // Axes that all have length can still lie in one plane, and such a matrix has no inverse.
    if (glm::determinant(axes) == 0) return std::nullopt;
    return axes;
}

}  // namespace

VELTRUNE_COMPONENT_AS("collider", BoxCollider);

// This views the list itself, so enabling or disabling a collider while walking it can invalidate
// the span.
std::span<BoxCollider* const> BoxCollider::All() { return colliders; }

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    const std::optional<glm::mat3> axes = InvertibleAxes(GetObject());
    if (!axes) return std::nullopt;
    // The direction is not normalised again, so distances along it stay in world units.
    const glm::mat3 toLocal = glm::inverse(*axes);
    const Vec3 origin = toLocal * (ray.origin - GetObject().Position()) - _center;
    const Vec3 direction = toLocal * ray.direction;
    const Vec3 half = glm::abs(_size) / 2.0f;

    // The ray is inside the box where its stretches between the three pairs of faces overlap. For
    // a box of size 2 at the origin and a ray from z = -5 along +z, the z faces give 4 and 6, so
    // it enters at 4.
    float enter = std::numeric_limits<float>::lowest();
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to a pair of faces never crosses them: it misses if it runs outside them,
        // and otherwise this axis sets no limit.
        if (std::abs(direction[axis]) < kTiny) {
            if (std::abs(origin[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        const float first = (-half[axis] - origin[axis]) / direction[axis];
        const float second = (half[axis] - origin[axis]) / direction[axis];
        enter = std::max(enter, std::min(first, second));
        leave = std::min(leave, std::max(first, second));
    }
    // A flat box has enter equal to leave and still counts as hit.
    if (enter < 0 || enter > leave) return std::nullopt;
    return enter;
}

void BoxCollider::Read(const TemplateNode& node) {
    if (node.Has("size")) _size = node.Get<Vec3>("size");
    node.Read("center", _center);
}

void BoxCollider::CopyFrom(const Component& source) {
    const auto& other = static_cast<const BoxCollider&>(source);
    _size = other._size;
    _center = other._center;
}

void BoxCollider::OnEnable() {
    // Inserting by id puts a collider that is enabled again back in its old place; the stable sort
    // in RaycastAll relies on this for equal distances.
    colliders.insert(std::ranges::upper_bound(colliders, InstanceId(), {}, &BoxCollider::InstanceId), this);
}

void BoxCollider::OnDisable() { std::erase(colliders, this); }

std::vector<RaycastHit> RaycastAll(const Ray& ray, LayerMask layers) {
    std::vector<RaycastHit> hits;
    for (BoxCollider* collider : colliders) {
        Object& object = collider->GetObject();
        if (collider->IsDoomed() || (layers & MaskOf(object.GetLayer())) == 0) continue;
        if (const auto distance = collider->Intersect(ray))
            hits.push_back({collider, object, ray.At(*distance), *distance});
    }
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
    return hits;
}

std::optional<RaycastHit> Raycast(const Ray& ray, LayerMask layers) {
    const std::vector<RaycastHit> hits = RaycastAll(ray, layers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace veltrune
