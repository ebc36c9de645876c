#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/draw/drawable.h"
#include "engine/scene/layers.h"

namespace veltrune {

/// Orders, fades and clips the widgets below it as one sheet.
///
/// A panel takes the sorting layer and order of the panel above it until it is given its own, and is never behind
/// that panel unless its depth is negative. Of two views of equal depth, the later one is wholly in front.
class Panel final : public Drawable {
public:
    enum class Clipping { kNone, kRectangle, kTextureMask };

    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    SortingLayer GetSortingLayer() const;
    void SetSortingLayer(SortingLayer layer) { _sortingLayer = layer; }
    int SortingOrder() const;
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool UseSortingOrder() const { return _usesSortingOrder; }
    void SetUseSortingOrder(bool uses) { _usesSortingOrder = uses; }
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }

    /// The size of the window; the whole UI unless given.
    Vec2 Size() const { return _size; }
    float Width() const { return _size.x; }
    float Height() const { return _size.y; }
    void SetSize(Vec2 size) { SetClipRegion(_center, size); }
    Clipping GetClipping() const { return _clipping; }
    void SetClipping(Clipping clipping) { _clipping = clipping; }
    void SetClipRegion(Vec2 center, Vec2 size);
    /// Moves the window over the content. Scrolling changes it against the object's position.
    Vec2 ClipOffset() const { return _clipOffset; }
    void SetClipOffset(Vec2 offset);
    void SetMaskTexture(TexturePtr texture) { _mask = std::move(texture); }
    /// The window in local space, offset included.
    Rect ClipRect() const;

    /// Whether the object's collider follows the window. `FitCollider` turns it on.
    void SetAutoResizeCollider(bool follows) { _resizesCollider = follows; }

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void OnParentChanged() override;
    void Inherit(DrawState& state) const override;

private:
    Ref<Panel> ParentPanel() const;
    int RankedDepth() const;

    int _depth = 0;
    std::optional<SortingLayer> _sortingLayer;
    std::optional<int> _sortingOrder;
    bool _usesSortingOrder = true;
    float _alpha = 1;
    Clipping _clipping = Clipping::kNone;
    Vec2 _center{0, 0};
    Vec2 _size{1440, 1920};
    Vec2 _clipOffset{0, 0};
    TexturePtr _mask;
    bool _resizesCollider = false;
};

}  // namespace veltrune
