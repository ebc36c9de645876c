/*
 * Shows a value as the drawn part of a foreground widget and turns the pointer back into a value.
 * SetValue() stores, redraws through ForceUpdate() and then notifies. ForceUpdate() asks the
 * virtual Span() what to draw, so ScrollBar shows a moving piece with the same code. Slider sends
 * presses and drags to FollowPointer(), which ends in SetValue().
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/scene/template_node.h"
#include "engine/ui/widget.h"

namespace veltrune {
namespace {

/// Keeps the thumb of a very long list large enough to see.
constexpr float kLeastBarSize = 0.06f;

}  // namespace

void ProgressBar::SetValue(float value, bool notify) {
    // NaN differs even from itself, so once stored it would pass the check below as a change at
    // each call. It can come from dividing by a track of no length.
    value = std::isnan(value) ? 0 : Clamp01(value);
    if (std::exchange(_value, value) == value) return;
    ForceUpdate();
    if (notify) onChange.Invoke();
}

float ProgressBar::Alpha() const {
    const Ref<Widget> widget = GetObject().GetComponentInChildren<Widget>(Include::kInactiveToo);
    return widget ? widget->Alpha() : 1;
}

void ProgressBar::SetAlpha(float alpha) {
    // A widget on the bar's own object takes the alpha alone; the direct children get it just when
    // there is none.
    if (const Ref<Widget> own = GetObject().GetComponent<Widget>()) return own->SetAlpha(alpha);
    for (const Ref<Object>& child : GetObject().Children()) {
        if (const Ref<Widget> part = child->GetComponent<Widget>()) part->SetAlpha(alpha);
    }
}

Ref<Widget> ProgressBar::Foreground() const { return GetObject().Find<Widget>("Foreground"); }

Ref<Widget> ProgressBar::Background() const {
    const Ref<Widget> child = GetObject().Find<Widget>("Background");
    return child ? child : GetObject().GetComponent<Widget>();
}

Ref<Object> ProgressBar::Thumb() const { return GetObject().Find("Thumb"); }

void ProgressBar::ForceUpdate() {
    const Ref<Widget> foreground = Foreground();
    if (!foreground) return;
    // Regions count from the left or the bottom, so reversed bars mirror the span: (0, 0.3)
    // becomes (0.7, 1).
    const Vec2 span = IsReversed() ? Vec2(1 - Span().y, 1 - Span().x) : Span();
    const float length = span.y - span.x;
    foreground->SetDrawRegion(IsVertical() ? Rect{0, span.x, 1, length} : Rect{span.x, 0, length, 1});

    const Ref<Object> thumb = Thumb();
    if (!thumb) return;
    const Rect track = foreground->LocalRect();
    // The moving end of the fill: 0.3 in a plain bar, 0.7 in the mirrored one.
    const float end = IsReversed() ? span.x : span.y;
    const int axis = IsVertical() ? 1 : 0;
    Vec3 position = thumb->LocalPosition();
    // Counts on the thumb and the foreground sharing a parent space. A foreground at x 10 whose
    // track starts at -100 and is 200 wide puts an end of 0.3 at 10 - 100 + 60 = -30.
    position[axis] = foreground->GetObject().LocalPosition()[axis] +
                     (IsVertical() ? track.y + track.height * end : track.x + track.width * end);
    thumb->SetLocalPosition(position);
}

float ProgressBar::PointerFraction() const {
    const Ref<Widget> foreground = Foreground();
    // With nothing to measure against, a plain slider keeps its value.
    if (!foreground) return _value;
    const Rect track = foreground->LocalRect();
    const Vec2 point = UiEvents::ScreenToLocal(foreground->GetObject(), Input::PointerPosition());
    const float fraction = IsVertical() ? (point.y - track.y) / track.height : (point.x - track.x) / track.width;
    return IsReversed() ? 1 - fraction : fraction;
}

void ProgressBar::Read(const TemplateNode& node) {
    node.Read("value", _value);
    node.ReadEnum("direction", _direction, {"right", "left", "up", "down"});
}

void ProgressBar::CopyFrom(const Component& source) { _value = static_cast<const ProgressBar&>(source)._value; }

void Slider::OnPress(bool isDown) {
    if (isDown) return FollowPointer(true);
    onDragFinished.Invoke();
}

void Slider::OnDrag(Vec2) { FollowPointer(false); }

void Slider::FollowPointer(bool) { SetValue(PointerFraction()); }

void ScrollBar::SetBarSize(float size) {
    _barSize = std::clamp(size, kLeastBarSize, 1.0f);
    // SetValue() would not redraw here, as the value itself is unchanged.
    ForceUpdate();
}

Vec2 ScrollBar::Span() const {
    // The thumb travels over what it leaves free: value 0.5 and size 0.2 give 0.4 to 0.6, and
    // value 1 gives 0.8 to 1.
    const float start = Value() * (1 - _barSize);
    return {start, start + _barSize};
}

void ScrollBar::FollowPointer(bool isGrab) {
    // A full-size thumb has nowhere to go, and the division below would be by 0.
    if (_barSize >= 1) return;
    const float fraction = PointerFraction();
    if (isGrab) {
        const bool isOnThumb = fraction >= Span().x && fraction <= Span().y;
        // Holding the thumb where it was grabbed keeps it from jumping; a press beside it centres
        // it on the pointer. With size 0.2 and value 0.5, a grab at 0.45 stores 0.05, and dragging
        // to 0.65 gives 0.6 / 0.8 = 0.75.
        _grabOffset = isOnThumb ? fraction - Span().x : _barSize / 2;
    }
    SetValue((fraction - _grabOffset) / (1 - _barSize));
}

}  // namespace veltrune
