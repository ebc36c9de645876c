#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/ui/action_list.h"
#include "engine/ui/ui_events.h"

namespace veltrune {

class Panel;
class ScrollBar;

/// Scrolls the widgets under its object's panel by drag, momentum, wheel and bar. A drag on any collider inside
/// counts. Scrolling moves the object's local position, and the panel's clip offset against it; the content keeps
/// its local positions. Disabled, it stands still but can be placed by calls.
class ScrollView final : public Component, public UiEventListener {
public:
    enum class Movement { kVertical, kHorizontal };

    Movement GetMovement() const { return _movement; }
    void SetMovement(Movement movement) { _movement = movement; }
    Panel& GetPanel() const;
    /// What the content covers, in local space.
    Rect ContentBounds() const;
    /// Whether the content is longer than the window.
    bool CanScroll() const;

    /// Whether the player may drag it or turn the wheel over it.
    void SetDragEnabled(bool enabled) { _isDragEnabled = enabled; }
    bool IsDragging() const { return _isDragging; }
    /// By drag, momentum or spring.
    bool IsMoving() const { return _isDragging || _velocity != 0 || _springTarget.has_value(); }

    /// Shows the start of the content at once.
    void ResetPosition() { SetScrollAmount(0); }
    /// 0 at the start of the content, 1 at its end.
    float ScrollAmount() const;
    void SetScrollAmount(float amount);
    /// Glides by wheel steps: positive is towards the top, or towards the right.
    void Scroll(float steps);
    float WheelStep() const { return _wheelStep; }
    /// Moves the content at once, along the view's axis.
    void MoveRelative(Vec2 distance);
    /// Glides until a point of the local space is in the middle of the window.
    void SpringToCenter(Vec2 point);
    /// Brings content that has been pulled past its end back.
    void RestrictWithinBounds(bool instant);
    /// Ends momentum and spring.
    void StopMoving();

    /// The bar of the view's axis. It is hidden while the content fits.
    Ref<ScrollBar> GetScrollBar() const { return _bar; }
    void SetScrollBar(Ref<ScrollBar> bar);
    void UpdateScrollBar();

    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    bool ListensToDescendants() const override { return true; }
    void OnPress(bool isDown) override;
    void OnDragStart() override;
    void OnDrag(Vec2 delta) override;
    void OnDragEnd() override;
    void OnWheel(float steps);

    ActionList onDragStarted;
    ActionList onDragFinished;
    /// Each frame in which it moves by momentum or spring.
    ActionList onMomentumMove;
    ActionList onStoppedMoving;

private:
    friend class CenterOnChild;

    /// The offsets at which the window shows the content's start and its end.
    struct Range {
        float start = 0;
        float end = 0;
        float Clamp(float offset) const;
    };

    int Axis() const { return _movement == Movement::kHorizontal ? 0 : 1; }
    Range ScrollRange() const;
    float Offset() const;
    void SetOffset(float offset);
    void StepMomentum();
    void StepSpring();
    void FollowBar();

    Movement _movement = Movement::kVertical;
    float _padding = 0;
    float _wheelStep = 160;
    bool _centersShortContent = false;
    bool _isDragEnabled = true;
    bool _isDragging = false;
    bool _wasCaught = false;
    /// Of the offset, in UI units a frame.
    float _velocity = 0;
    float _draggedThisFrame = 0;
    std::optional<float> _springTarget;
    Ref<ScrollBar> _bar;
    std::string _barName;
    std::uint64_t _seenVersion = 0;
};

/// Lets a drag on an object outside a scroll view scroll it. Objects inside need none.
class ScrollDragRelay final : public Component, public UiEventListener {
public:
    void SetScrollView(Ref<ScrollView> view) { _view = view; }

    void OnPress(bool isDown) override;
    void OnDragStart() override;
    void OnDrag(Vec2 delta) override;
    void OnDragEnd() override;

private:
    /// Null when the view hears of the gesture by itself.
    ScrollView* Target() const;

    Ref<ScrollView> _view;
};

/// On the object that holds a scroll view's cells: after a drag, brings a cell to the middle and reports it.
class CenterOnChild final : public Component {
public:
    Ref<Object> CenteredObject() const { return _centered; }
    void CenterOn(Ref<Object> child);
    /// Centres the cell that is nearest to the middle.
    void Recenter();

    void OnStart() override;

    /// A cell has been chosen; the glide to it starts now.
    std::function<void(Ref<Object>)> onCenter;

private:
    Ref<ScrollView> View() const;
    /// In the scroll view's space.
    Vec2 PlaceOf(const Object& child) const;
    /// Among the cells that lie from the middle towards the sign of `direction`; 0 is either way.
    Ref<Object> Nearest(float direction) const;
    void OnDragFinished();

    Ref<Object> _centered;
};

}  // namespace veltrune
