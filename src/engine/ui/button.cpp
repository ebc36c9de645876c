/*
 * Tints a button's widget by state and keeps a check box's mark in step with its value. SetState
 * picks the state and either tints at once or starts a fade, which OnUpdate carries on until the
 * time is spent. Toggle sends clicks through SetValue, which shows a changed value before it
 * notifies.
 */
#include "engine/ui/button.h"

#include "engine/core/time.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/image_widgets.h"

namespace veltrune {
namespace {

constexpr float kFadeSeconds = 0.1f;

}  // namespace

VELTRUNE_COMPONENT(Button);

void Button::SetState(State state, bool immediate) {
    _state = state;
    _fadeLeft = immediate ? 0 : kFadeSeconds;
    SetUpdating(!immediate);
    if (immediate) Tint(1);
}

void Button::SetStateColor(State state, const Color& color) {
    _colors[static_cast<int>(state)] = color;
    if (state == _state) Tint(1);
}

void Button::Tint(float share) {
    const Ref<Widget> widget = GetObject().GetComponent<Widget>();
    if (!widget) return;
    // Starts from the colour now shown, so a new state can interrupt a fade without a jump.
    widget->SetColor(Lerp(widget->GetColor(), _colors[static_cast<int>(_state)], share).WithAlpha(widget->Alpha()));
}

std::string Button::NormalSprite() const {
    const Ref<SpriteWidget> sprite = GetObject().GetComponent<SpriteWidget>();
    return sprite ? sprite->SpriteName() : "";
}

void Button::SetNormalSprite(std::string name) {
    if (const Ref<SpriteWidget> sprite = GetObject().GetComponent<SpriteWidget>()) {
        sprite->SetSpriteName(std::move(name));
    }
}

void Button::OnCreate() {
    const Ref<Widget> widget = GetObject().GetComponent<Widget>();
    if (!widget) return;
    // Makes the state colours relative to the widget's own: a white entry leaves that colour as it
    // is.
    for (Color& color : _colors) color = color * widget->GetColor();
}

void Button::OnUpdate() {
    if (_fadeLeft <= 0) return SetUpdating(false);
    // Dividing by the time left makes the fade even: frames of 0.025 s give shares of 1/4, 1/3,
    // 1/2 and 1.
    Tint(Clamp01(Time::UnscaledDeltaTime() / _fadeLeft));
    _fadeLeft -= Time::UnscaledDeltaTime();
}

void Button::OnDisable() {
    // Drops a hover, a press or an unfinished fade at once, but keeps kDisabled.
    if (_state != State::kDisabled && (_state != State::kNormal || _fadeLeft > 0)) SetState(State::kNormal, true);
}

void Button::OnPress(bool isDown) {
    if (IsEnabled()) SetState(isDown ? State::kPressed : State::kNormal, false);
}

void Button::OnHover(bool isOver) { SetState(isOver ? State::kHover : State::kNormal, false); }

void Button::OnClick() { onClick.Invoke(); }

void Toggle::SetValue(bool value, bool notify) {
    if (std::exchange(_value, value) == value) return;
    ShowValue();
    if (notify) onChange.Invoke();
}

void Toggle::Read(const TemplateNode& node) { node.Read("value", _value); }

void Toggle::OnCreate() { ShowValue(); }

void Toggle::ShowValue() {
    if (const Ref<Object> mark = GetObject().Find("Checkmark")) mark->SetActive(_value);
}

}  // namespace veltrune
