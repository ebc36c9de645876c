#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/ui/action_list.h"
#include "engine/ui/ui_events.h"

namespace veltrune {

class Widget;

/// Fills the child widget "Foreground" by a value from 0 to 1, and keeps the child "Thumb", if any, at the fill's end.
class ProgressBar : public Component {
public:
    enum class Direction { kRight, kLeft, kUp, kDown };

    float Value() const { return _value; }
    /// Clamped. `onChange` runs if that changes the value.
    void SetValue(float value, bool notify = true);
    /// Of the bar's widgets.
    float Alpha() const;
    void SetAlpha(float alpha);
    Ref<Widget> Foreground() const;
    Ref<Widget> Background() const;
    Ref<Object> Thumb() const;
    /// Shows the value anew, after the parts have been resized.
    void ForceUpdate();

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void OnCreate() override { ForceUpdate(); }

    ActionList onChange;

protected:
    /// The stretch of the foreground that is drawn, as fractions along the bar's direction.
    virtual Vec2 Span() const { return {0, _value}; }
    /// How far along the bar the pointer is; may lie outside 0 to 1.
    float PointerFraction() const;

private:
    bool IsVertical() const { return _direction == Direction::kUp || _direction == Direction::kDown; }
    bool IsReversed() const { return _direction == Direction::kLeft || _direction == Direction::kDown; }

    float _value = 0;
    Direction _direction = Direction::kRight;
};

/// A bar whose value follows the pointer on any collider of its object or below it.
class Slider : public ProgressBar, public UiEventListener {
public:
    bool ListensToDescendants() const override { return true; }
    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;

    /// The player has let go.
    ActionList onDragFinished;

protected:
    virtual void FollowPointer(bool isGrab);
};

/// A slider whose foreground is a thumb of `BarSize`. 0 is the start of the content: the top, or the left.
class ScrollBar final : public Slider {
public:
    float BarSize() const { return _barSize; }
    void SetBarSize(float size);

private:
    Vec2 Span() const override;
    void FollowPointer(bool isGrab) override;

    float _barSize = 1;
    float _grabOffset = 0;
};

}  // namespace veltrune
