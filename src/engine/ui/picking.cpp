/*
 * Finds the frontmost object under a screen point, and converts points between the screen and an
 * object's space. Pick() casts one ray per UI layer and has RankAt() test the box colliders
 * against it. Those that are missed, faded out or clipped away at the hit drop out; of the rest
 * the greatest Rank wins. The rank comes from the draw state gathered from the root down, so that
 * picking follows the drawing order.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/draw/drawable.h"
#include "engine/scene/camera.h"
#include "engine/scene/collider.h"
#include "engine/scene/screen.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widget.h"

namespace veltrune::UiEvents {
namespace {

/// The greater is in front.
struct Rank {
    int cameraDepth = 0;
    DrawOrder order;
    /// The sibling indices from the root down.
    std::vector<int> treePlace;

    // Compares the members in the order they are declared, so moving one changes what is in front.
    // Tree places compare index by index: {0, 2} < {0, 2, 1} < {0, 3}, which puts a child before
    // its parent and a later sibling before both.
    auto operator<=>(const Rank&) const = default;
};

void Inherit(const Object& object, DrawState& state) {
    for (const Ref<Drawable>& drawable : object.GetComponents<Drawable>()) {
        if (drawable->IsEnabled()) drawable->Inherit(state);
    }
}

DrawState StateOf(const Object& object, std::vector<int>& treePlace) {
    // The recursion comes first, so that states build on those above and treePlace fills from the
    // root down. The vector has to be empty at the outermost call.
    DrawState state = object.Parent() ? StateOf(*object.Parent(), treePlace) : DrawState{};
    treePlace.push_back(object.SiblingIndex());
    Inherit(object, state);
    return state;
}

/// The order of the object's own picture or, if it has none, of the backmost below it: a blocker covers what its
/// picture covers, but not its own buttons.
std::optional<DrawOrder> PictureOrder(const Object& object, const DrawState& state) {
    // The state must already include this object's own drawables; both callers run Inherit() on it
    // beforehand.
    if (object.GetComponent<Widget>()) return state.order;
    if (const Ref<Drawable> own = object.GetComponent<Drawable>()) return own->Order(state);
    std::optional<DrawOrder> backmost;
    for (const Ref<Object>& child : object.Children()) {
        if (!child->IsActiveSelf()) continue;
        // A fresh copy per child keeps one sibling's depth, alpha or clip out of the next.
        DrawState childState = state;
        Inherit(*child, childState);
        const std::optional<DrawOrder> order = PictureOrder(*child, childState);
        if (order && (!backmost || *order < *backmost)) backmost = order;
    }
    return backmost;
}

std::optional<Rank> RankAt(const BoxCollider& collider, const Ray& ray) {
    const std::optional<float> distance = collider.Intersect(ray);
    if (!distance) return std::nullopt;
    const Object& object = collider.GetObject();
    Rank rank;
    const DrawState state = StateOf(object, rank.treePlace);
    if (state.alpha < kLeastVisibleAlpha) return std::nullopt;
    // Tests the point that was hit, so a button half scrolled out of its window still answers on
    // the visible half.
    if (state.clip && !state.clip->Contains(ray.At(*distance))) return std::nullopt;
    // The camera is there: Pick() makes rays just for layers that have one.
    rank.cameraDepth = Camera::ForLayer(object.GetLayer())->Depth();
    rank.order = PictureOrder(object, state).value_or(state.order);
    return rank;
}

}  // namespace

Ref<Object> Pick(Vec2 screen) {
    if (!Rect{0, 0, Screen::Size().x, Screen::Size().y}.Contains(screen)) return nullptr;
    std::array<std::optional<Ray>, kLayerNames.size()> rays;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const auto layer = static_cast<Layer>(i);
        const Ref<Camera> camera = IsUiLayer(layer) ? Camera::ForLayer(layer) : nullptr;
        if (camera) rays[i] = camera->ScreenPointToRay(screen);
    }

    Ref<Object> front;
    std::optional<Rank> frontRank;
    for (const BoxCollider* collider : BoxCollider::All()) {
        if (collider->IsDoomed()) continue;
        const std::optional<Ray>& ray = rays[static_cast<int>(collider->GetObject().GetLayer())];
        std::optional<Rank> rank = ray ? RankAt(*collider, *ray) : std::nullopt;
        // An empty optional is less than a filled one, so the first rank found is accepted. On a
        // tie the collider that comes later in the list wins.
        if (!rank || rank < frontRank) continue;
        frontRank = std::move(rank);
        front = collider->GetObject();
    }
    return front;
}

Vec2 ScreenToLocal(const Object& object, Vec2 screen) {
    const Ref<Camera> camera = Camera::ForLayer(object.GetLayer());
    if (!camera) return screen - Screen::Size() / 2.0f;
    // The object's own distance from the camera, so that the screen point is projected back to the
    // depth where the object lies.
    const float distance = camera->WorldToScreenPoint(object.Position()).z;
    return object.InverseTransformPoint(camera->ScreenToWorldPoint({screen, distance}));
}

std::optional<Vec2> LocalToScreen(const Object& object, const Vec3& local) {
    const Ref<Camera> camera = Camera::ForLayer(object.GetLayer());
    if (!camera) return std::nullopt;
    return Vec2(camera->WorldToScreenPoint(object.TransformPoint(local)));
}

}  // namespace veltrune::UiEvents
