/*
 * Computes UI rectangles from size and pivot, joins those of a subtree into one box, and fits box
 * colliders to the result. A new size or pivot goes through OnRectChanged, which raises a layout
 * version shared by all widgets and then refits a collider that follows the widget. Bounds are
 * gathered by walking down the object tree with a matrix that leads into the target space.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <limits>

#include "engine/core/object.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/collider.h"
#include "engine/scene/template_node.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"

namespace veltrune {
namespace {

// One counter for all widgets. It wraps around to 0, so a cache should test it for equality, not
// for order.
std::uint32_t layoutVersion = 0;

// Takes the centre from the area, so a pivot off the middle shifts the collider: 100 x 40 with
// pivot (0, 0) is centred at (50, 20).
void Cover(BoxCollider& collider, const Rect& area) {
    collider.SetCenter({area.Center(), 0});
    collider.SetSize({area.width, area.height, 0});
}

Mat4 LocalMatrix(const Object& object) {
    // A point is scaled first, then rotated, then moved, since the rightmost factor applies first.
    return glm::scale(glm::translate(Mat4(1), object.LocalPosition()) * glm::mat4_cast(object.LocalRotation()),
                      object.LocalScale());
}

/// Built from local values, so that it holds while an ancestor is scaled to nothing, as an opening popup is.
Mat4 RelativeMatrix(const Object& object, const Object& space) {
    if (&object == &space) return Mat4(1);
    // The walk reached a root without meeting `space`, so `space` is not an ancestor. A root's
    // local matrix is its world matrix, and only this path needs the world matrix of `space` to be
    // invertible.
    if (!object.Parent()) return glm::inverse(space.WorldMatrix()) * LocalMatrix(object);
    return RelativeMatrix(*object.Parent(), space) * LocalMatrix(object);
}

class BoundsGatherer {
public:
    void Visit(const Object& object, const Mat4& toSpace, bool isRoot) {
        const Ref<Panel> panel = isRoot ? nullptr : object.GetComponent<Panel>();
        // Ends the descent: what lies inside a clipping panel cannot widen the bounds beyond its
        // window.
        if (panel && panel->GetClipping() != Panel::Clipping::kNone) return Add(panel->ClipRect(), toSpace);
        const Ref<Widget> widget = object.GetComponent<Widget>();
        // A disabled widget adds nothing itself, but its children are still visited.
        if (widget && widget->IsEnabled()) Add(widget->LocalRect(), toSpace);
        for (int i = 0; i < object.ChildCount(); ++i) {
            const Object& child = *object.Child(i);
            // The object's own flag is enough here, because the walk has already stopped at any
            // inactive object between it and the subtree's root.
            if (child.IsActiveSelf()) Visit(child, toSpace * LocalMatrix(child), false);
        }
    }

    std::optional<Rect> Result() const {
        // Still inverted, as at the start, means that no area was added.
        if (_min.x > _max.x) return std::nullopt;
        return Rect{_min.x, _min.y, _max.x - _min.x, _max.y - _min.y};
    }

private:
    void Add(const Rect& area, const Mat4& toSpace) {
        // Skips an area only when both sides are empty; one of 0 x 40 still counts as a line.
        if (area.width <= 0 && area.height <= 0) return;
        // Takes all four corners, because after a rotation any of them can be the outermost.
        for (const float x : {area.x, area.Right()}) {
            for (const float y : {area.y, area.Top()}) {
                const Vec2 corner = toSpace * Vec4(x, y, 0, 1);
                _min = glm::min(_min, corner);
                _max = glm::max(_max, corner);
            }
        }
    }

    // Starts inverted, so the first corner replaces both limits.
    Vec2 _min{std::numeric_limits<float>::max()};
    Vec2 _max{std::numeric_limits<float>::lowest()};
};

}  // namespace

bool IsUiLayer(Layer layer) { return layer == Layer::kUI || layer == Layer::kUI2 || layer == Layer::kSystemUI; }

void JoinUiLayer(Object& object) {
    const Ref<Object> parent = object.Parent();
    if (!parent || object.GetLayer() != Layer::kDefault) return;
    // Settles the ancestors first, so a layer can come down through several default ones: with kUI
    // above A above B, joining B turns A to kUI and then B. An ancestor on any other layer ends
    // the climb.
    JoinUiLayer(*parent);
    if (IsUiLayer(parent->GetLayer())) object.SetLayer(parent->GetLayer());
}

void Widget::SetSize(Vec2 size) {
    size = glm::max(size, Vec2(0));
    // The new size is stored before the call, so OnRectChanged sees it; an equal size causes no
    // layout change.
    if (std::exchange(_size, size) != size) OnRectChanged();
}

void Widget::SetPivot(Vec2 pivot) {
    if (std::exchange(_pivot, pivot) != pivot) OnRectChanged();
}

Rect Widget::LocalRect() const {
    const Vec2 size = Size();
    // Uses the virtual Size(), so a subclass that reports another size gets a matching rectangle.
    // A size of 200 x 100 with pivot (0.5, 0) gives x = -100, y = 0.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect Widget::DrawnRect() const {
    const Rect whole = LocalRect();
    // A region of {0, 0, 0.25, 1} on a centred 200 wide widget starts at x = -100 and is 50 wide.
    return {whole.x + whole.width * _drawRegion.x, whole.y + whole.height * _drawRegion.y,
            whole.width * _drawRegion.width, whole.height * _drawRegion.height};
}

// Made on first request. Until then ApplyMaterial leaves the list's material as it is.
Material& Widget::GetMaterial() {
    if (!_material) _material.emplace(Shader::kWidget);
    return *_material;
}

void Widget::ApplyMaterial(DrawList& list) const {
    if (_material) list.SetMaterial(*_material);
}

std::uint32_t Widget::LayoutVersion() { return layoutVersion; }

void Widget::NoteLayoutChange() { ++layoutVersion; }

void Widget::OnRectChanged() {
    // Comes before the early return, so widgets without a following collider count too.
    NoteLayoutChange();
    if (!_resizesCollider) return;
    if (const Ref<BoxCollider> collider = GetObject().GetComponent<BoxCollider>()) Cover(*collider, LocalRect());
}

void Widget::Read(const TemplateNode& node) {
    // Read before "w" and "h", so that either can replace one side of the filled size. A 400 x 300
    // parent with inset (20, 10) gives 360 x 280. The parent's rectangle is taken once, so it must
    // have its size by now.
    if (Vec2 inset{0}; node.Read("fill", inset)) {
        const Rect parent = ParentRect(GetObject());
        _size = glm::max(Vec2(parent.width, parent.height) - 2.0f * inset, Vec2(0));
    }
    node.Read("w", _size.x);
    node.Read("h", _size.y);
    ReadPlace(node, "pivot", _pivot);
    node.Read("color", _color);
    // Follows "color", so a separate alpha wins over the one in the colour.
    node.Read("alpha", _color.a);
    node.Read("depth", _depth);
    if (std::string shader; node.Read("shader", shader)) SetShader(shader);
}

void Widget::CopyFrom(const Component& source) {
    // The cast is unchecked: the caller must pass a Widget. Fields are assigned directly, without
    // OnRectChanged.
    const auto& other = static_cast<const Widget&>(source);
    _size = other._size;
    _pivot = other._pivot;
    _color = other._color;
    _depth = other._depth;
    _drawRegion = other._drawRegion;
    _material = other._material;
    _resizesCollider = other._resizesCollider;
}

void Widget::Inherit(DrawState& state) const {
    state.alpha *= _color.a;
    // With 5 inherited, a depth of 3 becomes 5, 8 stays 8 and -1 stays -1. A child of depth 0
    // under that -1 is back at 0.
    state.order.depth = _depth < 0 ? _depth : std::max(_depth, state.order.depth);
}

std::optional<Rect> WidgetBounds(const Object& subtree, const Object& space) {
    BoundsGatherer gatherer;
    // The subtree's own clipping panel is passed over only when the subtree is also the space;
    // measured in another space, it counts as its window.
    gatherer.Visit(subtree, RelativeMatrix(subtree, space), &subtree == &space);
    return gatherer.Result();
}

Rect ParentRect(const Object& object) {
    if (const Ref<Object> parent = object.Parent()) {
        if (const Ref<Widget> widget = parent->GetComponent<Widget>()) return widget->LocalRect();
        if (const Ref<Panel> panel = parent->GetComponent<Panel>()) return panel->ClipRect();
    }
    // Centred on the origin. Also used when the parent has neither component; grandparents are not
    // searched.
    return {-UiRoot::kWidth / 2.0f, -UiRoot::kHeight / 2.0f, UiRoot::kWidth, UiRoot::kHeight};
}

BoxCollider& FitCollider(Object& object) {
    BoxCollider& collider = *object.GetOrAddComponent<BoxCollider>();
    const Ref<Widget> widget = object.GetComponent<Widget>();
    // A widget of size zero is passed over in favour of the panel or the contents. The setter only
    // stores the flag, hence the direct Cover for the present size.
    if (widget && widget->Size() != Vec2(0)) {
        widget->SetAutoResizeCollider(true);
        Cover(collider, widget->LocalRect());
    } else if (const Ref<Panel> panel = object.GetComponent<Panel>()) {
        panel->SetAutoResizeCollider(true);
        Cover(collider, panel->ClipRect());
    } else {
        // Fitted once: no flag is set here, so call again after the contents change.
        Cover(collider, WidgetBounds(object, object).value_or(Rect{}));
    }
    return collider;
}

bool ReadPlace(const TemplateNode& node, std::string_view attribute, Vec2& place) {
    int index = 0;
    if (!node.ReadEnum(
            attribute, index,
            {"bottom-left", "bottom", "bottom-right", "left", "center", "right", "top-left", "top", "top-right"})) {
        return false;
    }
    // Relies on the order of the names: three per row, from the bottom up. "top" has index 7, so
    // column 1 and row 2 give (0.5, 1).
    place = Vec2(index % 3, index / 3) / 2.0f;
    return true;
}

}  // namespace veltrune
