/*
 * Turns drags, wheel steps and bar changes into one number, the panel's clip offset along the
 * view's axis, and writes it through SetOffset. During a drag OnDrag moves the offset and OnUpdate
 * measures its speed; afterwards OnUpdate coasts on that speed or springs to a target. ScrollRange
 * works out the permitted offsets anew at each call, so they follow the content's size.
 * CenterOnChild listens for the end of a drag and replaces the coasting with a spring to one cell.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/layouts.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/widget.h"

namespace veltrune {
namespace {

// Shares and speeds are for one frame.
constexpr float kFriction = 0.87f;
constexpr float kFrictionPastEnd = 0.4f;
constexpr float kSpringShare = 0.35f;
// Units a frame for momentum; StepSpring also uses it as the distance at which a target counts as
// reached.
constexpr float kRestSpeed = 1;
/// The share of a drag that the content follows once it is past its end.
constexpr float kPullPastEnd = 0.4f;
/// A swipe faster than this turns to the next cell even if the present one is still nearest.
constexpr float kFlickSpeed = 12;

}  // namespace

VELTRUNE_COMPONENT(ScrollView);
VELTRUNE_COMPONENT(ScrollDragRelay);
VELTRUNE_COMPONENT(CenterOnChild);

// A vertical view's start is the larger number, and std::clamp needs its bounds in order.
float ScrollView::Range::Clamp(float offset) const {
    return std::clamp(offset, std::min(start, end), std::max(start, end));
}

Panel& ScrollView::GetPanel() const { return *GetObject().GetOrAddComponent<Panel>(); }

Rect ScrollView::ContentBounds() const { return WidgetBounds(GetObject(), GetObject()).value_or(Rect{}); }

ScrollView::Range ScrollView::ScrollRange() const {
    const std::optional<Rect> content = WidgetBounds(GetObject(), GetObject());
    if (!content) return {};
    const int axis = Axis();
    const Panel& panel = GetPanel();
    // The offset at which window and content share a centre. The present offset is taken out of
    // the clip rectangle's centre first.
    const float middle = content->Center()[axis] - (panel.ClipRect().Center() - panel.ClipOffset())[axis];
    const float excess = Vec2(content->width, content->height)[axis] + 2 * _padding - panel.Size()[axis];
    if (excess <= 0 && _centersShortContent) return {middle, middle};
    // Y points up, so a vertical view runs from a high offset to a low one. With a middle of 0, a
    // window of 600 and content of 1000, the range is 200 to -200. Content of 400 gives an excess
    // of -200 and puts both ends at -100, where the tops of content and window meet.
    const float forward = _movement == Movement::kHorizontal ? 1 : -1;
    const float start = middle - forward * excess / 2;
    return {start, start + forward * std::max(excess, 0.0f)};
}

bool ScrollView::CanScroll() const {
    const Range range = ScrollRange();
    return std::abs(range.end - range.start) > 1;
}

float ScrollView::Offset() const { return GetPanel().ClipOffset()[Axis()]; }

void ScrollView::SetOffset(float offset) {
    Vec2 step{0};
    step[Axis()] = offset - Offset();
    Object& object = GetObject();
    // The object moves against the offset, so the window stays put while the content slides. The
    // step is in local units and the position in the parent's: a step of 10 at scale 2 moves the
    // object by -20.
    object.SetLocalPosition(object.LocalPosition() - Vec3(step, 0) * object.LocalScale());
    GetPanel().SetClipOffset(GetPanel().ClipOffset() + step);
    UpdateScrollBar();
}

float ScrollView::ScrollAmount() const {
    const Range range = ScrollRange();
    return range.start == range.end ? 0 : Clamp01((Offset() - range.start) / (range.end - range.start));
}

void ScrollView::SetScrollAmount(float amount) {
    StopMoving();
    const Range range = ScrollRange();
    SetOffset(Lerp(range.start, range.end, Clamp01(amount)));
}

void ScrollView::Scroll(float steps) {
    _velocity = 0;
    // Counts on from a target not yet reached, so quick steps add up: two of the default 160 aim
    // 320 away, or at the end of the range if that is nearer.
    _springTarget = ScrollRange().Clamp(_springTarget.value_or(Offset()) + steps * _wheelStep);
}

void ScrollView::MoveRelative(Vec2 distance) { SetOffset(Offset() - distance[Axis()]); }

void ScrollView::SpringToCenter(Vec2 point) {
    _velocity = 0;
    // Not clamped, so a first or last cell can reach the middle even where that lies past the
    // range.
    _springTarget = Offset() + (point - GetPanel().ClipRect().Center())[Axis()];
}

void ScrollView::RestrictWithinBounds(bool instant) {
    const float allowed = ScrollRange().Clamp(Offset());
    if (std::abs(allowed - Offset()) < 0.01f) return;
    StopMoving();
    if (instant) return SetOffset(allowed);
    _springTarget = allowed;
}

void ScrollView::StopMoving() {
    _velocity = 0;
    _springTarget.reset();
}

void ScrollView::SetScrollBar(Ref<ScrollBar> bar) {
    if (bar == _bar) return;
    _bar = bar;
    if (!bar) return;
    bar->onChange.Add(Bind([this, bar] {
        // The handler stays on a bar that has since been replaced, and must then do nothing.
        if (bar == _bar) FollowBar();
    }));
    UpdateScrollBar();
}

void ScrollView::FollowBar() { SetScrollAmount(_bar->Value()); }

void ScrollView::UpdateScrollBar() {
    if (!_bar) return;
    const Range range = ScrollRange();
    const float excess = std::abs(range.end - range.start);
    const float window = GetPanel().Size()[Axis()];
    _bar->SetBarSize(window / (window + excess));
    _bar->SetValue(excess > 0 ? (Offset() - range.start) / (range.end - range.start) : 0, false);
    _bar->SetAlpha(excess > 1 ? 1 : 0);
}

void ScrollView::Read(const TemplateNode& node) {
    node.ReadEnum("direction", _movement, {"vertical", "horizontal"});
    node.Read("padding", _padding);
    node.Read("wheelStep", _wheelStep);
    node.Read("centerShort", _centersShortContent);
    node.Read("bar", _barName);
}

void ScrollView::OnCreate() {
    if (_barName.empty() || !GetObject().Parent()) return;
    SetScrollBar(GetObject().Parent()->Find<ScrollBar>(_barName));
    if (!_bar) Log::Error("{}: no scroll bar \"{}\" beside it", GetObject().Path(), _barName);
}

void ScrollView::OnUpdate() {
    if (std::exchange(_seenVersion, ContentVersion()) != ContentVersion()) UpdateScrollBar();
    if (_isDragging) {
        // Taking the distance resets it, so a finger that rests before letting go loses its speed:
        // 10 falls to 4, then to 1.6.
        _velocity = Lerp(_velocity, std::exchange(_draggedThisFrame, 0), 0.6f);
        return;
    }
    if (!IsMoving()) return;
    if (_springTarget) {
        StepSpring();
    } else {
        StepMomentum();
    }
    onMomentumMove.Invoke();
    // Momentum that runs out past an end leaves a spring behind, so the stop is reported once that
    // has arrived.
    if (!IsMoving()) onStoppedMoving.Invoke();
}

void ScrollView::StepMomentum() {
    SetOffset(Offset() + _velocity);
    _velocity *= ScrollRange().Clamp(Offset()) == Offset() ? kFriction : kFrictionPastEnd;
    if (std::abs(_velocity) >= kRestSpeed) return;
    _velocity = 0;
    RestrictWithinBounds(false);
}

void ScrollView::StepSpring() {
    const float target = *_springTarget;
    const bool hasArrived = std::abs(target - Offset()) < kRestSpeed;
    if (hasArrived) _springTarget.reset();
    // Covers 35% of the remaining way each frame, 100 becoming 65 and then 42.25, and lands
    // exactly on the target from less than one unit away.
    SetOffset(hasArrived ? target : Lerp(Offset(), target, kSpringShare));
}

void ScrollView::OnDisable() {
    _isDragging = false;
    // A glide under way is completed at once, so the content does not stay halfway.
    if (_springTarget && !IsDoomed()) SetOffset(*_springTarget);
    StopMoving();
}

void ScrollView::OnPress(bool isDown) {
    if (!_isDragEnabled || !IsActiveAndEnabled()) return;
    // A finger catches content that is coasting, which may leave it past its end.
    if (isDown) {
        _wasCaught = std::exchange(_velocity, 0) != 0;
    } else if (_wasCaught && !IsMoving()) {
        RestrictWithinBounds(false);
    }
}

void ScrollView::OnDragStart() {
    // Refusing here leaves _isDragging false, which makes OnDrag and OnDragEnd ignore the rest of
    // the gesture.
    if (!_isDragEnabled || !IsActiveAndEnabled() || !CanScroll()) return;
    StopMoving();
    _isDragging = true;
    _draggedThisFrame = 0;
    onDragStarted.Invoke();
}

void ScrollView::OnDrag(Vec2 delta) {
    if (!_isDragging || !_isDragEnabled) return;
    const Vec2 pointer = Input::PointerPosition();
    const Object& object = GetObject();
    // The former place minus the present one: the offset runs against the pointer, so the content
    // follows it.
    float step = (UiEvents::ScreenToLocal(object, pointer - delta) - UiEvents::ScreenToLocal(object, pointer))[Axis()];
    const Range range = ScrollRange();
    // How far past an end this step would lead, with its sign. Just the part outside is slowed: 10
    // units before the upper end, a step of 30 has 20 outside and becomes 30 - 20 * 0.6 = 18. A
    // step back inwards has the opposite sign and counts in full.
    const float pastEnd = Offset() + step - range.Clamp(Offset() + step);
    if (pastEnd * step > 0)
        step -= std::copysign(std::min(std::abs(pastEnd), std::abs(step)), step) * (1 - kPullPastEnd);
    _draggedThisFrame += step;
    SetOffset(Offset() + step);
}

void ScrollView::OnDragEnd() {
    if (!std::exchange(_isDragging, false)) return;
    if (std::abs(_velocity) < kRestSpeed) _velocity = 0;
    // Past an end this swaps the speed for a spring; within the range the speed survives for
    // CenterOnChild to read in onDragFinished. Handlers there may start a glide, so the check for
    // a stop comes last.
    RestrictWithinBounds(false);
    onDragFinished.Invoke();
    if (!IsMoving()) onStoppedMoving.Invoke();
}

void ScrollView::OnWheel(float steps) {
    if (!_isDragEnabled || !IsActiveAndEnabled() || !CanScroll()) return;
    // Pages that snap to the middle turn by dragging only.
    if (GetObject().GetComponentInChildren<CenterOnChild>()) return;
    Scroll(_movement == Movement::kHorizontal ? -steps : steps);
}

ScrollView* ScrollDragRelay::Target() const {
    return _view && !GetObject().IsUnder(_view->GetObject()) ? _view.Get() : nullptr;
}

void ScrollDragRelay::OnPress(bool isDown) {
    if (ScrollView* view = Target()) view->OnPress(isDown);
}

void ScrollDragRelay::OnDragStart() {
    if (ScrollView* view = Target()) view->OnDragStart();
}

void ScrollDragRelay::OnDrag(Vec2 delta) {
    if (ScrollView* view = Target()) view->OnDrag(delta);
}

void ScrollDragRelay::OnDragEnd() {
    if (ScrollView* view = Target()) view->OnDragEnd();
}

Ref<ScrollView> CenterOnChild::View() const { return GetObject().GetComponentInParent<ScrollView>(); }

Vec2 CenterOnChild::PlaceOf(const Object& child) const {
    const Object& space = View()->GetObject();
    Vec3 place = child.LocalPosition();
    // Carries the place up through position and scale, leaving rotation out: a child at 50 in a
    // holder at 100 with scale 2 is at 200.
    for (Ref<Object> above = child.Parent(); above && above != &space; above = above->Parent()) {
        place = above->LocalPosition() + place * above->LocalScale();
    }
    return place;
}

void CenterOnChild::CenterOn(Ref<Object> child) {
    if (!child || !View()) return;
    _centered = child;
    View()->SpringToCenter(PlaceOf(*child));
    Call(onCenter, child);
}

Ref<Object> CenterOnChild::Nearest(float direction) const {
    const Ref<ScrollView> view = View();
    if (!view) return nullptr;
    const Vec2 middle = view->GetPanel().ClipRect().Center();
    Ref<Object> nearest;
    float least = std::numeric_limits<float>::max();
    for (const Ref<Object>& child : GetObject().Children()) {
        const float way = (PlaceOf(*child) - middle)[view->Axis()];
        // A direction of 0 lets both sides pass. A cell exactly at the middle passes for either
        // sign, and of two equally near the earlier child wins.
        if (!child->IsActiveSelf() || way * direction < 0 || std::abs(way) >= least) continue;
        least = std::abs(way);
        nearest = child;
    }
    return nearest;
}

void CenterOnChild::Recenter() { CenterOn(Nearest(0)); }

void CenterOnChild::OnStart() {
    if (const Ref<ScrollView> view = View()) view->onDragFinished.Add(Bind(&CenterOnChild::OnDragFinished));
}

void CenterOnChild::OnDragFinished() {
    if (!IsActiveAndEnabled() || !View()) return;
    // Read before CenterOn, whose spring clears it. At a speed of 20, with cells at -30 and 170
    // from the middle, the one at 170 is chosen. Past the last cell nothing is ahead, and the
    // nearest is taken.
    const float velocity = View()->_velocity;
    const Ref<Object> ahead = std::abs(velocity) > kFlickSpeed ? Nearest(velocity) : nullptr;
    CenterOn(ahead ? ahead : Nearest(0));
}

}  // namespace veltrune
