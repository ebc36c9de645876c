/*
 * Positions child objects in a grid or end to end. Grid works from the index of a child and a
 * fixed cell size, and runs when started or asked. Stack measures what its children cover, moves
 * them, and runs again when ContentVersion() differs from the value it stored last. Both report
 * moves through Widget::NoteLayoutChange, which is how a Stack learns that something else was
 * rearranged.
 */
#include "engine/ui/layouts.h"

#include <algorithm>

#include "engine/scene/template_registry.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"

namespace veltrune {
namespace {

std::vector<Ref<Object>> ActiveChildren(const Object& object) {
    std::vector<Ref<Object>> children = object.Children();
    std::erase_if(children, [](const Ref<Object>& child) { return !child->IsActiveSelf(); });
    return children;
}

void ReadArrangement(const TemplateNode& node, Arrangement& arrangement) {
    node.ReadEnum("direction", arrangement, {"horizontal", "vertical"});
}

}  // namespace

VELTRUNE_COMPONENT(Grid);
VELTRUNE_COMPONENT(Stack);

// Tree version 3 and layout version 7 give 3 * 2^32 + 7, so a step of either counter shows, as
// long as the lower one fits in 32 bits.
std::uint64_t ContentVersion() { return std::uint64_t{Object::TreeVersion()} << 32 | Widget::LayoutVersion(); }

Vec2 Grid::Extent(int count) const {
    // Without this return, perLine would be 0 and the division below would fail. Five cells at
    // three per line make (5 + 2) / 3 = 2 lines: (3, 2) when horizontal, (2, 3) when vertical.
    if (count == 0) return {0, 0};
    const int perLine = _maxPerLine > 0 ? std::min(_maxPerLine, count) : count;
    const int lines = (count + perLine - 1) / perLine;
    return _arrangement == Arrangement::kHorizontal ? Vec2(perLine, lines) : Vec2(lines, perLine);
}

Vec2 Grid::Size() const { return Extent(static_cast<int>(ActiveChildren(GetObject()).size())) * _cellSize; }

void Grid::Reposition() {
    const std::vector<Ref<Object>> cells = ActiveChildren(GetObject());
    const int count = static_cast<int>(cells.size());
    const int perLine = _maxPerLine > 0 ? _maxPerLine : count;
    // The default pivot (0, 1) shifts nothing. With (0.5, 0.5), 3 columns and 2 rows the shift is
    // (1, 0.5), which puts the first of 200-unit cells at (-200, 100).
    const Vec2 shift = (Extent(count) - 1.0f) * Vec2(_pivot.x, 1 - _pivot.y);
    for (int i = 0; i < count; ++i) {
        const int along = i % perLine;
        const int line = i / perLine;
        const Vec2 slot = _arrangement == Arrangement::kHorizontal ? Vec2(along, line) : Vec2(line, along);
        cells[i]->SetLocalPosition({(slot - shift) * _cellSize * Vec2(1, -1), cells[i]->LocalPosition().z});
    }
    Widget::NoteLayoutChange();
}

void Grid::Read(const TemplateNode& node) {
    ReadArrangement(node, _arrangement);
    node.Read("cell", _cellSize);
    node.Read("perLine", _maxPerLine);
    ReadPlace(node, "pivot", _pivot);
}

void Stack::Reposition() {
    const Object& object = GetObject();
    const bool isVertical = _arrangement == Arrangement::kVertical;
    // Distances are measured along the stack: rightwards, or downwards.
    const Vec3 forward = isVertical ? Vec3(0, -1, 0) : Vec3(1, 0, 0);

    std::vector<std::pair<Ref<Object>, float>> shifts;
    float next = 0;
    for (const Ref<Object>& child : ActiveChildren(object)) {
        const std::optional<Rect> bounds = WidgetBounds(*child, object);
        if (!bounds) continue;
        // The shift leads from the child's present near edge to where it should begin. With a gap
        // of 10, children at x 5 and 40, 100 and 50 wide, shift by -5 and 70. Nothing moves until
        // the whole stack is measured, as centring needs its length.
        shifts.emplace_back(child, next - (isVertical ? -bounds->Top() : bounds->x));
        next += (isVertical ? bounds->height : bounds->width) + _gap;
    }
    // The gap after the last child does not count; the example above comes to 160.
    _length = std::max(0.0f, next - _gap);

    float start = 0;
    if (_isCentered) {
        start = -_length / 2;
    } else if (const Ref<Panel> panel = object.GetComponent<Panel>()) {
        start = -panel->Size()[isVertical ? 1 : 0] / 2;
    }
    for (const auto& [child, shift] : shifts) {
        // Rounding error must not count as a change, or stacks that watch the version could keep
        // waking each other.
        if (std::abs(start + shift) < 0.01f) continue;
        child->SetLocalPosition(child->LocalPosition() + forward * (start + shift));
        Widget::NoteLayoutChange();
    }
    // Taken after the moves, so that the stack's own changes do not set it off again.
    _seenVersion = ContentVersion();
}

void Stack::Read(const TemplateNode& node) {
    ReadArrangement(node, _arrangement);
    node.Read("gap", _gap);
    node.Read("centered", _isCentered);
}

void Stack::OnUpdate() {
    if (_seenVersion != ContentVersion()) Reposition();
}

}  // namespace veltrune
