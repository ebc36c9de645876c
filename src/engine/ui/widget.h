#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/math.h"
#include "engine/draw/drawable.h"
#include "engine/draw/material.h"
#include "engine/scene/layers.h"

namespace veltrune {

class BoxCollider;

bool IsUiLayer(Layer layer);
/// Moves an object that is still on the default layer, as one made without a parent is, to the UI layer above it.
void JoinUiLayer(Object& object);

/// A rectangle of the interface. By itself it draws nothing: it gives a size, a depth and an alpha to a group or a
/// touch area.
///
/// Alpha multiplies into descendants. Equal depths are drawn in tree order, and a widget is never behind a widget
/// above it in the tree unless its depth is negative.
class Widget : public Drawable {
public:
    int Width() const { return static_cast<int>(Size().x); }
    int Height() const { return static_cast<int>(Size().y); }
    virtual Vec2 Size() const { return _size; }
    void SetWidth(int width) { SetSize({width, _size.y}); }
    void SetHeight(int height) { SetSize({_size.x, height}); }
    void SetSize(Vec2 size);
    /// The point of the rectangle that lies on the object's origin, from (0, 0) at the bottom left to (1, 1).
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    Rect LocalRect() const;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }

    /// The part of the rectangle that is drawn, in fractions of it; how gauges fill.
    void SetDrawRegion(const Rect& region) { _drawRegion = region; }
    /// This widget's own material, for grey, dimmed or additive drawing.
    Material& GetMaterial();
    void SetShader(std::string_view name) { GetMaterial().SetShader(name); }

    /// Whether the object's collider follows the rectangle. `FitCollider` turns it on.
    void SetAutoResizeCollider(bool follows) { _resizesCollider = follows; }

    /// Changes whenever any widget's rectangle does; for caches.
    static std::uint32_t LayoutVersion();
    /// For whoever moves widgets about in a way that changes what they cover together.
    static void NoteLayoutChange();

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void OnParentChanged() override { JoinUiLayer(GetObject()); }
    void Inherit(DrawState& state) const override;

protected:
    /// The size that was asked for, which a growing label exceeds.
    Vec2 AskedSize() const { return _size; }
    Rect DrawnRect() const;
    const Rect& DrawRegion() const { return _drawRegion; }
    void ApplyMaterial(DrawList& list) const;
    virtual void OnRectChanged();

private:
    Vec2 _size{0, 0};
    Vec2 _pivot{0.5f, 0.5f};
    Color _color;
    int _depth = 0;
    Rect _drawRegion{0, 0, 1, 1};
    std::optional<Material> _material;
    bool _resizesCollider = false;
};

/// What the active widgets of `subtree` cover, in the local space of `space`. Nothing when there are none.
/// A clipping panel below the subtree's root counts as its window.
std::optional<Rect> WidgetBounds(const Object& subtree, const Object& space);

/// The rectangle of the parent's widget or panel, in the parent's space; the whole UI if it has neither.
Rect ParentRect(const Object& object);

/// Gives the object a box collider, if it has none, and fits it to the object's widget, else to its panel, else to
/// the widgets below it.
BoxCollider& FitCollider(Object& object);

/// Reads a place in a rectangle ("center", "top", "bottom-left"...) as fractions from the bottom left.
bool ReadPlace(const TemplateNode& node, std::string_view attribute, Vec2& place);

}  // namespace veltrune
