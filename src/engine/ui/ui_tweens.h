#pragma once

#include "engine/base/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/action_list.h"

namespace veltrune {

/// A tween that is a component. It runs while it is enabled, as it is when added, and disables itself at its end.
/// It never ends inside a call: a duration of 0 ends at the next update.
class UiTween : public Component {
public:
    enum class Style { kOnce, kLoop, kPingPong };

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetDelay(float seconds) { _delay = seconds; }
    void SetStyle(Style style) { _style = style; }
    /// Linear unless set.
    void SetEase(Ease ease) { _ease = ease; }
    void SetIgnoreTimeScale(bool ignores) { _ignoresTimeScale = ignores; }

    bool IsPlaying() const { return IsEnabled(); }
    /// From the beginning, delay included.
    void Restart();
    /// These go on from where it stands.
    void PlayForward();
    void PlayReverse();
    /// Shows `from` and rewinds, without starting or stopping.
    void ResetToBeginning();

    void Read(const TemplateNode& node) override;
    void OnStart() override;
    void OnUpdate() override;

    /// Runs at every end until it is changed. An entry may restart or remove the tween.
    ActionList onFinished;

protected:
    virtual void Apply(float share) = 0;
    /// For reuse: plain settings, no callbacks, running from the beginning.
    void Renew(float duration);

private:
    void Sample(float progress);

    float _duration = 1;
    float _delay = 0;
    Style _style = Style::kOnce;
    Ease _ease = Ease::kLinear;
    bool _ignoresTimeScale = false;
    float _waited = 0;
    float _progress = 0;
    bool _isReversed = false;
};

/// A tween of one value of its object. `Self` says how that value is read and written.
template <class Self, class Value>
class ValueTween : public UiTween {
public:
    /// Starts the object's tween of this kind anew, adding one if need be, from the present value. Its delay, style
    /// and callbacks are dropped.
    static Ref<Self> Begin(Object& object, float duration, const Value& to) {
        Ref<Self> tween = object.GetOrAddComponent<Self>();
        tween->SetRange(tween->Current(), to);
        tween->Renew(duration);
        return tween;
    }
    /// The same from a given value, which shows at once.
    static Ref<Self> Begin(Object& object, float duration, const Value& from, const Value& to) {
        Ref<Self> tween = Begin(object, duration, to);
        tween->SetFrom(from);
        tween->Show(from);
        return tween;
    }

    const Value& From() const { return _from; }
    const Value& To() const { return _to; }
    void SetFrom(const Value& from) { _from = from; }
    void SetTo(const Value& to) { _to = to; }
    void SetRange(const Value& from, const Value& to) {
        _from = from;
        _to = to;
    }

private:
    void Apply(float share) final { static_cast<Self*>(this)->Show(Lerp(_from, _to, share)); }

    Value _from{1};
    Value _to{1};
};

/// Fades the object's panel, else its widget. An object with neither is given an empty widget.
class TweenAlpha final : public ValueTween<TweenAlpha, float> {
public:
    float Current() const;
    void Show(float alpha);
    void Read(const TemplateNode& node) override;
};

/// Moves the object's local position.
class TweenPosition final : public ValueTween<TweenPosition, Vec3> {
public:
    Vec3 Current() const { return GetObject().LocalPosition(); }
    void Show(const Vec3& position) { GetObject().SetLocalPosition(position); }
    void Read(const TemplateNode& node) override;
};

class TweenScale final : public ValueTween<TweenScale, Vec3> {
public:
    Vec3 Current() const { return GetObject().LocalScale(); }
    void Show(const Vec3& scale) { GetObject().SetLocalScale(scale); }
    void Read(const TemplateNode& node) override;
};

/// Turns the object's local Euler angles.
class TweenRotation final : public ValueTween<TweenRotation, Vec3> {
public:
    Vec3 Current() const { return GetObject().LocalEulerAngles(); }
    void Show(const Vec3& degrees) { GetObject().SetLocalEulerAngles(degrees); }
    void Read(const TemplateNode& node) override;
};

}  // namespace veltrune
