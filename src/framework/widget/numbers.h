#pragma once

#include <string>

#include "framework/widget/widget_base.h"

namespace veltrune {

class TextMesh;

/// The badge that counts copies: a cross and up to two digits. It hides itself at 0.
class CommonNumber : public WidgetBase {
public:
    static constexpr uint32_t kNumMax = 99;

    static Ref<CommonNumber> Create(uint32_t num);
    void SetNum(uint32_t num);
    /// With two digits the badge keeps the left end that one digit gives it and grows to the right, for a badge that
    /// stands on the right edge of a picture it must not run into.
    void KeepLeftEnd();

private:
    void ChangeNumber();
    void ShiftGlyphs(float shift);

    std::string _num;
    bool _keepsLeftEnd = false;
    float _shift = 0;
};

/// The same badge with two reels that roll upwards, each to its digit of a new value.
class DrumRollNumber : public WidgetBase {
public:
    static Ref<DrumRollNumber> Create(uint32_t num);
    /// Shows a value without rolling.
    void Init(uint32_t num);
    void SetNum(uint32_t num);

private:
    struct Reel {
        /// Its children are this + "Num1", which waits above, and this + "Num2", which is in view.
        std::string side;
        int digit = 0;
        RoutineHandle roll;
    };

    void CreateNumber();
    void ReelNumber(Reel& reel, int endDigit);
    Routine Roll(Reel* reel, int endDigit);
    void ShowReel(const Reel& reel, float progress);

    uint32_t _num = 0;
    Reel _right{"Right"};
    Reel _left{"Left"};
};

/// Writes to an object's 3D text, of whichever kind it is.
class NumberTextContainer {
public:
    NumberTextContainer() = default;
    explicit NumberTextContainer(const Object& textObject);

    void SetText(const std::string& text) const;
    void SetColor(const Color& color) const;

private:
    Ref<TextMesh> _text;
};

}  // namespace veltrune
