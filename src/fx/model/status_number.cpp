/*
 * Turns base soul, damage and buff into one coloured number, and skips the drawing while the total
 * stays the same. Init marks the number dirty, which lets the next Set through.
 */
#include "fx/model/status_number.h"

#include <algorithm>
#include <string>

#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

constexpr int kLargestShown = 99;
// By colour format.
constexpr Color kUpperColors[] = {Color::Bytes(83, 255, 84), Color::Bytes(1, 184, 57)};
constexpr Color kLowerColors[] = {Color::Bytes(255, 37, 37), Color::Bytes(255, 37, 37)};

}  // namespace

VELTRUNE_COMPONENT(StatusNumber);

void StatusNumber::OnCreate() { _textContainer = NumberTextContainer(GetObject().At("Value")); }

void StatusNumber::Init(ColorFormat format, const Color& defaultColor) {
    _format = format;
    _defaultColor = defaultColor;
    _prevValue = 0;
    _isDirty = true;
}

void StatusNumber::Set(int baseSoul, int soulDamage, int soulBuff, bool isForce) {
    const int value = baseSoul + soulBuff - soulDamage;
    // Only totals are compared: damage and buff that grow by the same amount change the colour
    // just under isForce.
    if (!isForce && !_isDirty && value == _prevValue) return;

    const int shown = std::clamp(value, 0, kLargestShown);
    // Damage outranks a buff: base 3, buff 2 and damage 1 show 4 in the lower colour.
    const bool isBuffed = soulBuff > 0 && shown == std::clamp(baseSoul + soulBuff, 0, kLargestShown);
    const auto format = static_cast<size_t>(_format);
    _textContainer.SetText(std::to_string(shown));
    _textContainer.SetColor(soulDamage > 0 ? kLowerColors[format] : isBuffed ? kUpperColors[format] : _defaultColor);
    _prevValue = value;
    _isDirty = false;
}

}  // namespace veltrune
