/*
 * Works out where a panel stands in the draw order and which window it shows. Inherit() is where
 * it takes effect: it alters the draw state handed down with the panel's layer, order, depth,
 * alpha and clipping. Layer and order stay empty until given, and the getters then ask the panels
 * above. Window changes made through the setters end in SetClipOffset(), which refits a collider
 * that follows the window.
 */
#include "engine/ui/panel.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/scene/collider.h"
#include "engine/scene/template_node.h"
#include "engine/ui/widget.h"

namespace veltrune {
namespace {

/// How many views of one depth can be told apart.
constexpr int kRanks = 256;

}  // namespace

Ref<Panel> Panel::ParentPanel() const {
    // The search starts one object up; finding this panel itself would make the getters below
    // recurse without end.
    const Ref<Object> parent = GetObject().Parent();
    return parent ? parent->GetComponentInParent<Panel>() : nullptr;
}

SortingLayer Panel::GetSortingLayer() const {
    if (_sortingLayer) return *_sortingLayer;
    const Ref<Panel> parent = ParentPanel();
    return parent ? parent->GetSortingLayer() : SortingLayer::kDefault;
}

int Panel::SortingOrder() const {
    if (_sortingOrder) return *_sortingOrder;
    const Ref<Panel> parent = ParentPanel();
    return parent ? parent->SortingOrder() : 0;
}

void Panel::SetClipRegion(Vec2 center, Vec2 size) {
    _center = center;
    _size = size;
    // Sets the same offset again for the sake of the collider, which has to follow the new size
    // and centre too.
    SetClipOffset(_clipOffset);
}

void Panel::SetClipOffset(Vec2 offset) {
    _clipOffset = offset;
    if (_resizesCollider && GetObject().GetComponent<BoxCollider>()) FitCollider(GetObject());
}

Rect Panel::ClipRect() const {
    // Centre (0, 0), offset (0, -100) and size 400 by 600 give the corner (-200, -400), the lowest
    // x and y.
    const Vec2 corner = _center + _clipOffset - _size / 2.0f;
    return {corner.x, corner.y, _size.x, _size.y};
}

void Panel::Read(const TemplateNode& node) {
    node.Read("depth", _depth);
    if (SortingLayer layer{}; node.ReadEnum("sortingLayer", layer, kSortingLayerNames)) _sortingLayer = layer;
    if (int order = 0; node.Read("sortingOrder", order)) _sortingOrder = order;
    node.Read("alpha", _alpha);
    // The inset comes off both sides: (20, 30) in a parent of 1440 by 1920 leaves 1400 by 1860. It
    // is read before "w" and "h", so either of these can still replace one side.
    if (Vec2 inset{0}; node.Read("fill", inset)) {
        const Rect parent = ParentRect(GetObject());
        _size = Vec2(parent.width, parent.height) - 2.0f * inset;
    }
    node.Read("w", _size.x);
    node.Read("h", _size.y);
    if (node.Get("clip", false)) _clipping = Clipping::kRectangle;
    if (std::string path; node.Read("mask", path)) {
        _mask = Texture::Load(path);
        if (!_mask) node.Fail("there is no texture \"" + path + "\"");
        _clipping = Clipping::kTextureMask;
    }
}

void Panel::CopyFrom(const Component& source) {
    const auto& other = static_cast<const Panel&>(source);
    _depth = other._depth;
    _sortingLayer = other._sortingLayer;
    _sortingOrder = other._sortingOrder;
    _usesSortingOrder = other._usesSortingOrder;
    _alpha = other._alpha;
    _clipping = other._clipping;
    _center = other._center;
    _size = other._size;
    _clipOffset = other._clipOffset;
    _mask = other._mask;
    _resizesCollider = other._resizesCollider;
}

void Panel::OnParentChanged() { JoinUiLayer(GetObject()); }

/// The depth, with the place of the panel's view among the root's children as its fraction.
int Panel::RankedDepth() const {
    // Climbs to the object right below the root.
    const Object* view = &GetObject();
    while (view->Parent() && view->Parent()->Parent()) view = view->Parent();
    // Depth 2 in the sixth view gives 2 * 256 + 5 = 517, and depth 3 starts at 768. The clamp
    // keeps a view from spilling into the next depth; views from the 256th on share a rank. A
    // negative depth stays below 0 in whichever view.
    return _depth * kRanks + std::clamp(view->SiblingIndex(), 0, kRanks - 1);
}

void Panel::Inherit(DrawState& state) const {
    if (_sortingLayer) state.order.sortingLayer = static_cast<int>(*_sortingLayer);
    if (_sortingOrder && _usesSortingOrder) state.order.sortingOrder = *_sortingOrder;
    if (_depth != 0) {
        const int depth = RankedDepth();
        // A positive depth can only raise the sheet, while a negative one applies regardless. A
        // nested panel of equal depth in the same view has an equal rank and stays on the outer
        // sheet. On a new sheet the depth within it starts from 0.
        if (depth < 0 || depth > state.order.panelDepth) {
            state.order.panelDepth = depth;
            state.order.depth = 0;
        }
    }
    state.alpha *= _alpha;
    // Mask mode without a texture falls through to plain rectangular clipping.
    if (_clipping == Clipping::kTextureMask && _mask) {
        state.MaskWith(GetObject().WorldMatrix(), ClipRect(), _mask);
    } else if (_clipping != Clipping::kNone) {
        state.ClipTo(GetObject().WorldMatrix(), ClipRect());
    }
}

}  // namespace veltrune
