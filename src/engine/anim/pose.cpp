/*
 * Blends two poses and applies a pose to an object as a change from the values captured when its
 * PoseTarget was built.
 */
#include "engine/anim/pose.h"

#include "engine/core/object.h"
#include "engine/draw/renderer.h"

namespace veltrune {

Pose Lerp(const Pose& from, const Pose& to, float t) {
    // A flag cannot be blended, so show flips halfway: t = 0.49 still takes from.show, t = 0.5
    // takes to.show.
    return {Lerp(from.move, to.move, t), Lerp(from.turn, to.turn, t), Lerp(from.grow, to.grow, t),
            Lerp(from.tint, to.tint, t), Lerp(from.fade, to.fade, t), t < 0.5f ? from.show : to.show};
}

PoseTarget::PoseTarget(Object& object, unsigned channels)
    : _object(&object),
      _channels(channels),
      _position(object.LocalPosition()),
      _angles(object.LocalEulerAngles()),
      _scale(object.LocalScale()),
      _wasActive(object.IsActiveSelf()) {
    if (channels & Pose::kFade) _opacity = object.GetOrAddComponent<Opacity>();
    if (!(channels & Pose::kTint)) return;
    for (const Ref<Renderer>& renderer : object.GetComponents<Renderer>()) {
        _colors.emplace_back(renderer, renderer->GetColor());
    }
}

void PoseTarget::Apply(const Pose& pose) const {
    Object* object = _object;
    if (!object) return;
    if (_channels & Pose::kMove) object->SetLocalPosition(_position + pose.move);
    if (_channels & Pose::kTurn) object->SetLocalEulerAngles(_angles + pose.turn);
    if (_channels & Pose::kGrow) object->SetLocalScale(_scale * pose.grow);
    if (_opacity) _opacity->SetAlpha(pose.fade);
    for (const auto& [renderer, color] : _colors) {
        // A renderer captured at construction may be gone by now.
        if (renderer) renderer->SetColor(color * pose.tint);
    }
    // Comes last, so that an object being shown already has its place, colour and opacity when its
    // activation runs game code.
    if (_channels & Pose::kShow) object->SetActive(pose.show);
}

}  // namespace veltrune
