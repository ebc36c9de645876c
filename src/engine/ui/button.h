#pragma once

#include <array>
#include <string>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/ui/action_list.h"
#include "engine/ui/ui_events.h"

namespace veltrune {

/// Runs a list of actions on a click, and tints its object's widget by state. Disabled, it takes no clicks.
class Button : public Component, public UiEventListener {
public:
    enum class State { kNormal, kHover, kPressed, kDisabled };

    State GetState() const { return _state; }
    /// Shows a state, at once or with a short fade.
    void SetState(State state, bool immediate);
    /// The widget keeps its own alpha.
    void SetStateColor(State state, const Color& color);
    /// The sprite of the button's object.
    std::string NormalSprite() const;
    void SetNormalSprite(std::string name);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnPress(bool isDown) override;
    void OnHover(bool isOver) override;
    void OnClick() override;

    ActionList onClick;

private:
    void Tint(float share);

    State _state = State::kNormal;
    std::array<Color, 4> _colors{Color::White(), Color::White(), Color::Hex(0xc0c0c0), Color::Gray()};
    float _fadeLeft = 0;
};

/// A check box: a click flips the value, and the child "Checkmark" shows it.
class Toggle final : public Component, public UiEventListener {
public:
    bool Value() const { return _value; }
    void SetValue(bool value, bool notify = true);

    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void OnClick() override { SetValue(!_value); }

    ActionList onChange;

private:
    void ShowValue();

    bool _value = false;
};

}  // namespace veltrune
