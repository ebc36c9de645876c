#pragma once

#include "engine/base/action.h"
#include "engine/base/math.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class SpriteWidget;

/// A finger that slides from a card towards its target, over and over, to show a drag.
class SlideGuide : public WidgetBase {
public:
    static constexpr char kArrowName[] = "Panel/Arrow";
    static constexpr char kFingerName[] = "Panel/Finger";
    /// Seconds of one slide, and of the pause before it.
    static constexpr float kDuration = 1;
    static constexpr float kDelay = 0.15f;

    /// Points are in the UI camera's world. On the navigator's layer with `isNavigation`.
    static Ref<SlideGuide> Create(Vec3 from, Vec3 to, bool isNavigation);
    /// The "or" sign between two guides, under the UI root.
    static Ref<SpriteWidget> CreateOr();

    void SetArrowVisible(bool visible);
    void SetAlpha(float alpha);
    void SetArrowAlpha(float alpha);

private:
    void Setup(Vec3 from, Vec3 to, bool isNavigation);
    void StartMove();
    void EndMove();

    Ref<SpriteWidget> _arrow;
    Ref<SpriteWidget> _finger;
    Vec3 _from{0};
    /// Of the way from the card to the target, in the guide's own units.
    float _length = 0;
    /// About z, in degrees: turns the guide's up axis along the slide.
    float _rotation = 0;
    bool _arrowVisible = true;
};

/// A frame that pops up around a target, and shrinks away when it is no longer needed.
class MarkGuide : public WidgetBase {
public:
    enum class State { kNone = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

    static constexpr float kDuration = 0.25f;

    /// Under the UI root without a parent.
    static Ref<MarkGuide> Create(Ref<Object> parent, bool isNavigation);

    /// In local UI units.
    void Open(Vec2 pos, Vec2 size, Action callback);
    void Close(Action callback);
    State GetState() const { return _nowState; }

    /// Run at the end of the current motion.
    Action Callback;
    /// Destroys the guide at the end of a close.
    bool AutoDestroy = true;

    void SetValueToScale(float value);
    void CallbackValueToEnd();

private:
    void Setup(bool isNavigation);
    void StartValueTo(float from, float to, float duration);

    Ref<SpriteWidget> _sprite;
    State _nowState = State::kNone;
};

}  // namespace veltrune
