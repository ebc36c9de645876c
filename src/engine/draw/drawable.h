#pragma once

#include <compare>
#include <optional>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/draw/texture.h"

namespace veltrune {

class DrawList;

/// Where something is drawn within its camera; the greater is in front.
/// Among equals, widgets come first, then renderers from far to near, then the order of the tree.
struct DrawOrder {
    int sortingLayer = 0;
    int sortingOrder = 0;
    int renderQueue = 3000;
    int panelDepth = 0;
    int depth = 0;

    auto operator<=>(const DrawOrder&) const = default;
};

/// What an object inherits from the panels and widgets above it while a frame is drawn.
struct DrawState {
    DrawOrder order;
    /// At 0 the whole subtree is skipped.
    float alpha = 1;
    /// A rectangle in world x and y, outside which nothing is drawn.
    std::optional<Rect> clip;
    /// A picture stretched over the world rectangle `maskArea`, whose alpha multiplies what is drawn.
    const TexturePtr* mask = nullptr;
    Rect maskArea{};
    /// The object of the nearest `SortingGroup`.
    const Object* group = nullptr;

    /// Narrows `clip` to a rectangle given in the local space of `world`.
    void ClipTo(const Mat4& world, const Rect& area);
    /// Clips to the rectangle and masks with `texture`, which must be a member of the caller.
    void MaskWith(const Mat4& world, const Rect& area, const TexturePtr& texture);
};

/// A component that takes part in drawing. Only enabled ones on active objects do, and only when a picture is made:
/// game logic must never depend on these calls.
class Drawable : public Component {
public:
    /// Changes what this object and its descendants inherit (a panel's depth and clip, a widget's alpha).
    /// All of an object's components have their say before any of them is drawn.
    virtual void Inherit(DrawState& /*state*/) const {}
    virtual DrawOrder Order(const DrawState& state) const { return state.order; }
    /// Whether the distance from the camera breaks ties of order. Widgets say no.
    virtual bool SortsByDistance() const { return false; }
    /// Adds quads in the object's local space. The list starts with the plain material and applies the state.
    virtual void Draw(DrawList& /*list*/) {}
};

/// Put on a model's root: its renderers of equal sorting layer and order are sorted as one thing among other things,
/// and among themselves as a stack of sheets, however the model is tilted or turned over.
class SortingGroup : public Drawable {
public:
    void Inherit(DrawState& state) const override;
};

}  // namespace veltrune
