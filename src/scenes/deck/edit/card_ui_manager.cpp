/*
 * Shows one card's picture with its count, labels and tint, and records touches on it as flags.
 * Setup has to run first, because it notes the digit size that ChangeCardNum later restores.
 */
#include "scenes/deck/edit/card_ui_manager.h"

#include "engine/ui/image_widgets.h"
#include "engine/ui/widget.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"

namespace veltrune {
namespace {

constexpr Vec2 kSignSize{24, 24};
constexpr std::array kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

void CardUIManager::Setup(uint32_t cardId, int cardNum) {
    _cardId = cardId;
    // Read before ChangeCardNum, which may shrink this widget to the size of the sign.
    if (const auto digit = GetChildren<Widget>("Number2")) _digitSize = digit->Size();
    const auto touch = GetSceneObject().AddComponent<WidgetTouch>();
    // The end of a drag clears only _dragFlg; _moveFlg stays set. Each press flips _touchFlg.
    touch->SetOnDragEvent(Bind([this] {
        _dragFlg = true;
        _moveFlg = true;
    }));
    touch->SetOnDragEndEvent(Bind([this] { _dragFlg = false; }));
    touch->SetOnPressEvent(Bind([this] { _touchFlg = !_touchFlg; }));
    ChangeCardNum(cardNum);
    SetNewLabel(false);
    SetDeckInLabel(false);
}

// A null sprite hides the widget.
void CardUIManager::ShowNumber(const char* path, const char* sprite) const {
    GetChildren(path).SetActive(sprite != nullptr);
    if (sprite) ReplaceSprite(path, sprite);
}

// Counts below 2 or above 99 show no number.
void CardUIManager::ChangeCardNum(int cardNum) {
    _cardNum = cardNum;
    if (cardNum < 2 || cardNum > 99) {
        for (const char* path : {"Number1", "Number2", "Number3"}) ShowNumber(path, nullptr);
        return;
    }
    // The middle widget serves as sign or tens digit: 7 shows "x" and "7" in the last two, with
    // the first hidden.
    if (cardNum < 10) {
        ShowNumber("Number1", nullptr);
        ShowNumber("Number2", "x");
        if (const auto sign = GetChildren<Widget>("Number2")) sign->SetSize(kSignSize);
        ShowNumber("Number3", kDigits.at(cardNum));
        return;
    }
    // 42 fills all three with "x", "4" and "2", so the middle one needs its digit size back.
    ShowNumber("Number1", "x");
    ShowNumber("Number2", kDigits.at(cardNum / 10));
    if (const auto digit = GetChildren<Widget>("Number2")) digit->SetSize(_digitSize);
    ShowNumber("Number3", kDigits.at(cardNum % 10));
}

void CardUIManager::SetAngle(float angle) {
    _angle = angle;
    GetSceneObject()->SetLocalEulerAngles(Vec3(0, 0, angle));
}

void CardUIManager::SetGray(bool isGray) const { ReplaceSpriteColor("Card", isGray ? Color::Gray() : Color::White()); }

void CardUIManager::SetNewLabel(bool shown) const { GetChildren("NewLabel").SetActive(shown); }

void CardUIManager::SetDeckInLabel(bool shown) const { GetChildren("DeckInLabel").SetActive(shown); }

VELTRUNE_COMPONENT(CardUIManager);

}  // namespace veltrune
