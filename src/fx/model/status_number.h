#pragma once

#include "framework/behaviour_base.h"
#include "framework/widget/numbers.h"

namespace veltrune {

/// The soul on a card or a piece, in the 3D text of the child "Value": green while buffed, red while damaged.
class StatusNumber : public BehaviourBase {
public:
    enum class ColorFormat { kDefault = 0, kCardDetail = 1 };

    /// The next `Set` draws whatever its value.
    void Init(ColorFormat format, const Color& defaultColor = Color::White());
    void Set(int baseSoul, int soulDamage, int soulBuff, bool isForce);

    void OnCreate() override;

private:
    NumberTextContainer _textContainer;
    ColorFormat _format = ColorFormat::kDefault;
    int _prevValue = 0;
    bool _isDirty = true;
    Color _defaultColor;
};

}  // namespace veltrune
