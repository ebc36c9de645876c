/*
 * Draws two-digit counters from digit sprites, one that changes at once and one whose digits roll,
 * plus a thin wrapper for 3D text. Both counters cap the value at the same maximum, hide at 0 and
 * share the drawing of the tens place. The rolling one keeps a digit per reel apart from the
 * target number: a coroutine advances that digit step by step, and a new target restarts the
 * coroutine from wherever the digit stands.
 */
#include "framework/widget/numbers.h"

#include "engine/core/time.h"
#include "engine/draw/text_mesh.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/image_widgets.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

constexpr float kCrossWidth = 30;
constexpr float kCrossHeight = 39;
constexpr float kNumWidth = 44;
constexpr float kNumHeight = 58;
constexpr float kStartPosY = 58;
constexpr float kEndPosY = -58;
constexpr float kSecondsPerDigit = 0.2f;

/// With one digit, the place of the tens holds a small cross instead of the badge's own.
void ShowTens(const WidgetBase& badge, std::string_view path, int tens, bool hasTens) {
    badge.GetChildren("Cross").SetActive(hasTens);
    const Ref<SpriteWidget> sprite = badge.GetChildren<SpriteWidget>(path);
    sprite->SetSpriteName(hasTens ? std::to_string(tens) : "x");
    sprite->SetSize(hasTens ? Vec2(kNumWidth, kNumHeight) : Vec2(kCrossWidth, kCrossHeight));
}

}  // namespace

Ref<CommonNumber> CommonNumber::Create(uint32_t num) {
    const auto badge = WidgetManager::CreateTemplate<CommonNumber>("UI/Common/Number");
    badge->SetNum(num);
    return badge;
}

void CommonNumber::SetNum(uint32_t num) {
    _num = std::to_string(std::min(num, kNumMax));
    ChangeNumber();
}

void CommonNumber::KeepLeftEnd() {
    _keepsLeftEnd = true;
    ChangeNumber();
}

void CommonNumber::ChangeNumber() {
    // The text has no leading zeros, so comparing with "0" is enough to detect an empty count.
    SetActive(_num != "0");
    ReplaceSprite("Num1", {_num.back()});
    const bool hasTens = _num.size() > 1;
    // For 42 the last character 2 goes to the ones and the first, 4, to the tens. For 7 both are
    // the same character, but ShowTens then draws the small cross and ignores the digit.
    ShowTens(*this, "Num2", _num.front() - '0', hasTens);
    if (!_keepsLeftEnd) return;
    // One digit begins with the small cross in the place of the tens; two begin with the cross before them.
    const float crossToTens = GetChildren("Num2").GetLocalPosition().x - GetChildren("Cross").GetLocalPosition().x;
    // All glyphs move together, so this distance is the same whether or not a shift is already
    // applied.
    ShiftGlyphs(hasTens ? crossToTens : 0);
}

void CommonNumber::ShiftGlyphs(float shift) {
    for (const char* glyph : {"Cross", "Num2", "Num1"}) {
        const SceneObject part = GetChildren(glyph);
        const Vec3 place = part.GetLocalPosition();
        // _shift is the offset already in place, so just the difference is added. With a distance
        // of 40, going from one digit to two moves the glyphs by 40, a second two-digit value by
        // 0, and a return to one digit by -40.
        part.SetLocalPosition(Vec3(place.x + shift - _shift, place.y, place.z));
    }
    _shift = shift;
}

Ref<DrumRollNumber> DrumRollNumber::Create(uint32_t num) {
    const auto badge = WidgetManager::CreateTemplate<DrumRollNumber>("UI/Common/DrumRollNum");
    badge->Init(num);
    return badge;
}

void DrumRollNumber::Init(uint32_t num) {
    // A roll still running would go on changing the digits set below.
    StopAllRoutines();
    _num = std::min(num, CommonNumber::kNumMax);
    _right.digit = _num % 10;
    _left.digit = _num / 10;
    CreateNumber();
}

void DrumRollNumber::CreateNumber() {
    SetActive(_num != 0);
    ShowReel(_right, 0);
    ShowReel(_left, 0);
}

void DrumRollNumber::SetNum(uint32_t num) {
    // Zero hides the badge, so there is nothing to roll.
    if (num == 0) return Init(0);
    _num = std::min(num, CommonNumber::kNumMax);
    // Switches the badge on and draws the reels at their old digits, from which the rolls start.
    CreateNumber();
    // If the badge is still inactive after that, the value is set without a roll.
    if (!GetActive()) return Init(num);
    ReelNumber(_right, _num % 10);
    ReelNumber(_left, _num / 10);
}

void DrumRollNumber::ReelNumber(Reel& reel, int endDigit) {
    // Two routines must not advance the same digit. The new one goes on from the last digit fully
    // reached.
    reel.roll.Stop();
    reel.roll = StartRoutine(Roll(&reel, endDigit));
}

Routine DrumRollNumber::Roll(Reel* reel, int endDigit) {
    // Rolls one way and wraps: from 8 to 1 it passes 9 and 0, three steps of about 0.2 seconds
    // each. An equal digit skips the loop and is simply drawn at rest.
    while (reel->digit != endDigit) {
        for (float time = 0; time < kSecondsPerDigit; time += Time::DeltaTime()) {
            ShowReel(*reel, time / kSecondsPerDigit);
            co_await NextFrame();
        }
        reel->digit = (reel->digit + 1) % 10;
    }
    ShowReel(*reel, 0);
}

void DrumRollNumber::ShowReel(const Reel& reel, float progress) {
    const SceneObject entering = GetChildren(reel.side + "Num1");
    const SceneObject leaving = GetChildren(reel.side + "Num2");
    // Halfway from 4 to 5, the 5 is at 29 on its way down to 0 and the 4 at -29. At rest the upper
    // digit is hidden.
    entering.SetActive(progress > 0);
    entering.SetLocalPositionY(Lerp(kStartPosY, 0.0f, progress));
    leaving.SetLocalPositionY(Lerp(0.0f, kEndPosY, progress));
    ReplaceSprite(entering, std::to_string((reel.digit + 1) % 10));
    ReplaceSprite(leaving, std::to_string(reel.digit));
    // Compares addresses, so the reel must be the member itself and not a copy. A left reel at 0
    // shows the small cross at rest, but a real 0 as soon as it moves.
    if (&reel == &_left) ShowTens(*this, "LeftNum2", reel.digit, reel.digit > 0 || progress > 0);
}

// A default-constructed container has no text, so one made from an object must be assigned before
// the setters are used.
NumberTextContainer::NumberTextContainer(const Object& textObject) : _text(textObject.GetComponent<TextMesh>()) {}

void NumberTextContainer::SetText(const std::string& text) const { _text->SetText(text); }

void NumberTextContainer::SetColor(const Color& color) const { _text->SetColor(color); }

VELTRUNE_COMPONENT(CommonNumber);
VELTRUNE_COMPONENT(DrumRollNumber);

}  // namespace veltrune
