/*
 * Flattens the scene tree into items once for each picture, then for each camera sorts those it
 * draws by key and lists them in that order. Items hold plain pointers to drawables, so they are
 * collected anew for every picture and must not be used after the scene changes. The drawing list
 * is reset first, and each camera adds to what earlier ones left there.
 */
#include "engine/draw/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/draw/screen_effect.h"
#include "engine/scene/camera.h"
#include "engine/scene/screen.h"

namespace veltrune {
namespace {

// Distances are rounded, so that things at one height tie and keep their tree order instead of following noise.
constexpr float kBoardResolution = 1e-3f;
constexpr float kUiResolution = 1e-4f;
constexpr float kStackResolution = 1e-3f;
// A cosine: a sheet within about 3 degrees of edge-on has no side that clearly faces the eye.
constexpr float kEdgeOn = 0.05f;

/// How far a sheet lies above its model's origin, on the side that the camera sees, in the model's own units.
float StackHeight(const Mat4& sheet, const Mat4& model, const Vec3& towardsEye) {
    const Vec3 eye = glm::normalize(towardsEye);
    const Vec3 normal = glm::normalize(Vec3(sheet[2]));
    const float facing = glm::dot(normal, eye);
    const Vec3 up = std::abs(facing) > kEdgeOn ? normal * glm::sign(facing) : eye;
    // Dividing by the model's scale keeps heights in its own units: 0.2 above a model scaled by 2
    // is 0.1. A scale of zero gives no finite height and counts as 0.
    const float height = glm::dot(Vec3(sheet[3] - model[3]), up) / glm::length(Vec3(model[1]));
    return std::isfinite(height) ? height : 0;
}

}  // namespace

const DrawList& ScenePainter::PaintScreen(PixelSize target) {
    _list.Reset(target, Color::Black());
    CollectScene();
    for (const Ref<Camera>& camera : Camera::All()) {
        Paint(*camera, Mat4(1));
        const Ref<ScreenEffect> effect = camera->GetObject().GetComponent<ScreenEffect>();
        // NextTrailStrength also marks that history has begun, so it is asked once for each
        // picture, and not at all by PaintCamera.
        if (effect && effect->IsEnabled() && effect->Profile()) _list.SetTrail(effect->NextTrailStrength());
    }
    return _list;
}

const DrawList& ScenePainter::PaintCamera(const Camera& camera, const PixelRect& area, PixelSize target) {
    _list.Reset(target, Color::Clear());
    CollectScene();
    const Vec2 size(area.width, area.height);
    const Vec2 center = (Vec2(area.x, area.y) * 2.0f + size) / Screen::Size() - 1.0f;
    // Moves the area's centre to the origin, then stretches it to the full clip range. The right
    // half of the screen has its centre at 0.5 and scale 2, so x from 0 to 1 becomes -1 to 1.
    Paint(camera, glm::translate(glm::scale(Mat4(1), Vec3(Screen::Size() / size, 1)), Vec3(-center, 0)));
    return _list;
}

void ScenePainter::LetGo() { _list.Reset(_list.Target(), Color::Black()); }

void ScenePainter::CollectScene() {
    _items.clear();
    for (const std::unique_ptr<Object>& root : Object::RootList()) Collect(*root, {}, 0);
}

void ScenePainter::Collect(const Object& object, const DrawState& inherited, int unit) {
    if (!object.IsActiveSelf() || object.IsDoomed()) return;

    DrawState state = inherited;
    const std::size_t first = _items.size();
    for (const std::unique_ptr<Component>& component : object.ComponentList()) {
        if (!component->IsEnabled() || component->IsDoomed()) continue;
        auto* drawable = dynamic_cast<Drawable*>(component.get());
        if (!drawable) continue;
        drawable->Inherit(state);
        _items.push_back({drawable, {}, object.GetLayer(), 0});
    }
    // Nothing below an invisible object is visited, and its own items are taken back.
    if (state.alpha <= 0) return _items.resize(first);

    // Objects inside a group keep the unit of the group's object; others take the index of their
    // first item, which never falls along the tree.
    if (!state.group || state.group == &object) unit = static_cast<int>(first);
    for (std::size_t i = first; i < _items.size(); ++i) {
        // Set only after the loop, so that each drawable gets the state as the object's last
        // component left it.
        _items[i].state = state;
        _items[i].unit = unit;
    }
    for (const std::unique_ptr<Object>& child : object.ChildList()) Collect(*child, state, unit);
}

ScenePainter::SortKey ScenePainter::KeyOf(int index, const Mat4& view, float resolution) const {
    const Item& item = _items[index];
    // The lowest nearness puts drawables that ignore distance before the others of equal order.
    SortKey key{item.drawable->Order(item.state), std::numeric_limits<std::int64_t>::min(), item.unit, 0, index};
    if (!item.drawable->SortsByDistance()) return key;

    const Mat4& own = item.drawable->GetObject().WorldMatrix();
    const Mat4& model = item.state.group ? item.state.group->WorldMatrix() : own;
    // A group is measured at its own origin, so its sheets tie here and stackHeight parts them. At
    // the board's resolution a view z of 5 gives -5000 and 4.9 gives -4900, which is drawn later.
    key.nearness = std::llround(-(view * model[3]).z / resolution);
    if (item.state.group) {
        key.stackHeight = std::llround(StackHeight(own, model, _list.TowardsEye(Vec3(model[3]))) / kStackResolution);
    }
    return key;
}

void ScenePainter::Paint(const Camera& camera, const Mat4& crop) {
    const Mat4 view = camera.ViewMatrix();
    _list.Fill(camera.Background());
    _list.SetCamera(view, crop * camera.ProjectionMatrix());

    _keys.clear();
    const float resolution = camera.IsOrthographic() ? kUiResolution : kBoardResolution;
    for (int i = 0; i < std::ssize(_items); ++i) {
        if (camera.Draws(_items[i].layer)) _keys.push_back(KeyOf(i, view, resolution));
    }
    // This sort is not stable; the index, compared last, keeps full ties in tree order.
    std::ranges::sort(_keys);

    for (const SortKey& key : _keys) {
        const Item& item = _items[key.index];
        if (!_list.Begin(item.drawable->GetObject().WorldMatrix(), item.state)) continue;
        RunGuarded("drawing", [&] { item.drawable->Draw(_list); });
    }
}

}  // namespace veltrune
