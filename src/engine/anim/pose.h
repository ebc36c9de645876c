#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/draw/drawable.h"

namespace veltrune {

class Renderer;

/// How far an animation takes an object from the way it was authored.
struct Pose {
    enum Channel : unsigned { kMove = 1, kTurn = 2, kGrow = 4, kTint = 8, kFade = 16, kShow = 32 };

    Vec3 move{0};
    Vec3 turn{0};
    Vec3 grow{1};
    Color tint;
    float fade = 1;
    bool show = true;
};

Pose Lerp(const Pose& from, const Pose& to, float t);

/// Fades an object and everything under it.
class Opacity : public Drawable {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }

    void Inherit(DrawState& state) const override { state.alpha *= Clamp01(_alpha); }

private:
    float _alpha = 1;
};

/// An object together with the values it had before it was animated. Only the given channels are ever written.
class PoseTarget {
public:
    PoseTarget() = default;
    PoseTarget(Object& object, unsigned channels);

    void Apply(const Pose& pose) const;
    void Restore() const { Apply({.show = _wasActive}); }

private:
    Ref<Object> _object;
    unsigned _channels = 0;
    Vec3 _position{0};
    Vec3 _angles{0};
    Vec3 _scale{1};
    bool _wasActive = true;
    Ref<Opacity> _opacity;
    std::vector<std::pair<Ref<Renderer>, Color>> _colors;
};

}  // namespace veltrune
