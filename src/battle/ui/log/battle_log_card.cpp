/*
 * Builds the flat faces of logged cards and the popup that enlarges one of them.
 * BattleLogCard::Create first settles whether the card may be seen, then looks up its row, then
 * fills the face; soul, change mark and blinking are for characters only. ShowChange collects the
 * sprites that StartBlink animates, so it has to run first. BattleLogCardFocus wraps a face made
 * without the change mark and closes when that face is touched.
 */
#include "battle/ui/log/battle_log_card.h"

#include "battle/ui/log/battle_log_cells.h"
#include "data/master/card_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr int kSoulMax = 99;
constexpr Color kRaisedSoul = Color::Hex(0x53ff54);
constexpr Color kLoweredSoul = Color::Hex(0xff2525);
constexpr float kOneDigitShift = 30;
constexpr float kViewScale = 1.8f;

template <class T>
Ref<T> CreateView(const char* name, Ref<Object> parent) {
    return WidgetManager::CreateTemplate<T>(std::string(BattleLogCell::kTemplateFolder) + name, parent);
}

std::string FramePath(const CardMasterValue& row) {
    constexpr std::string_view kFolder = "Image/Battle/BattleLog/Card/";
    constexpr std::array kMetals = {"Bronze", "Silver", "Gold", "Rainbow"};
    const char* kind = nullptr;
    switch (row._kind) {
        case CardKind::kCharacter: kind = "Unit"; break;
        case CardKind::kSupport: kind = "Support"; break;
        case CardKind::kEquipment: kind = "Equipment"; break;
        default: break;
    }
    // A card outside the known kinds and rarities has no frame of its own.
    const auto metal = static_cast<size_t>(row._rare) - 1;
    // Rarity 1 is the first metal. Rarity 0 wraps round to the largest size_t, so the one
    // comparison turns away both ends of the range. The bare folder is returned then.
    if (!kind || metal >= kMetals.size()) return std::string(kFolder);
    return fmt::format("{}{}{}", kFolder, kind, kMetals[metal]);
}

}  // namespace

Ref<BattleLogCard> BattleLogCard::Create(Ref<Object> parent, const BattleLogTargetValue& card, bool noneIcon) {
    // This comes before the lookup, so a hidden card shows the default sleeve whatever its id is.
    if (!card.CanView()) {
        const auto back = CreateView<BattleLogCard>("CardSleeve", parent);
        back->ReplaceTexture(back->GetObject(), SleeveMaster::GetUITextureName(SettingDefault::kDeckSleeve));
        return back;
    }
    const auto row = CardMaster::Instance().TryGetValue(card.CardID);
    if (!row) return nullptr;

    const auto face = CreateView<BattleLogCard>(row->IsCharacter() ? "CardUnit" : "CardEquipment", parent);
    face->ShowFace(*row);
    if (!row->IsCharacter()) return face;

    face->ReplaceTextString("Frame/Category", row->GetCategoryName());
    face->ShowSoul(card.Soul, row->GetSoul());
    if (!noneIcon && card.IsChangedSoul) face->ShowChange(card);
    face->StartBlink();
    return face;
}

void BattleLogCard::ShowFace(const CardMasterValue& row) {
    ReplaceTexture("Frame", FramePath(row));
    ReplaceTexture("Frame/Icon", fmt::format("Image/Card/{}/Icon", row.GetTextureId()));
    ReplaceTextString("Frame/CardName", row._name);
    ReplaceTextString("Frame/Class", ClassUtils::GetClassName(row._class, ClassUtils::NameKind::kFull));
    // The keywords' colours are made for a dark ground.
    ReplaceTextString("Frame/Detail", row.GetViewComment(true));
}

void BattleLogCard::ShowSoul(int loggedSoul, int baseSoul) {
    // A negative logged soul stands for no value, and the base is shown. With base 5, a logged -1
    // shows 5 in the template's colour, 3 shows in the lowered colour, and 120 is cut to 99 and
    // shows in the raised one.
    const int soul = loggedSoul < 0 ? baseSoul : std::min(loggedSoul, kSoulMax);
    ReplaceTextString("Frame/Soul", soul);
    if (soul != baseSoul) ReplaceTextColor("Frame/Soul", soul > baseSoul ? kRaisedSoul : kLoweredSoul);
}

void BattleLogCard::ShowChange(const BattleLogTargetValue& card) {
    const SceneObject effect = GetChildren("Frame/Effect");
    effect.SetActive(true);
    // Added ahead of the death test, so the death mark blinks just as the number does.
    _blinkSprites.push_back(effect.GetComponent<Widget>());
    effect.GetChildren("Num").SetActive(!card.IsDeath());
    if (card.IsDeath()) return ReplaceSprite(effect, "Death");

    const SceneObject sign = effect.GetChildren("Num/Sign");
    const SceneObject tens = effect.GetChildren("Num/Tens");
    const SceneObject ones = effect.GetChildren("Num/Ones");
    // A change of -12 gives 12, so the ones show 2 and the tens 1. The upper limit keeps it to two
    // digits.
    const int change = std::min(std::abs(card.VariableSoul), kSoulMax);
    // Only a rise replaces the sign; otherwise the template's own sprite stays.
    if (card.VariableSoul > 0) ReplaceSprite(sign, "Plus");
    ReplaceSprite(ones, std::to_string(change % 10));
    if (change >= 10) return ReplaceSprite(tens, std::to_string(change / 10));

    tens.SetActive(false);
    // Without tens there is a hole in the middle, so the sign moves right by 30 and the ones move
    // left by 30 to close it.
    sign.SetLocalPositionX(sign.GetLocalPosition().x + kOneDigitShift);
    ones.SetLocalPositionX(ones.GetLocalPosition().x - kOneDigitShift);
}

Ref<BattleLogCardFocus> BattleLogCardFocus::Create(Ref<Object> parent, const BattleLogTargetValue& card) {
    const auto focus = CreateView<BattleLogCardFocus>("CardFocus", parent);
    // An unknown card gives no face, and the popup is then returned with neither a picture nor
    // this touch callback.
    if (const auto face = BattleLogCard::Create(focus->GetChildren("Card"), card, true)) {
        face->SetLocalScale(kViewScale);
        face->SetCallbackTouch(focus->Bind([focus] { focus->Close(); }));
    }
    return focus;
}

void BattleLogCard::StartBlink() {
    // Two routines on the same sprites would both change their alpha, so the earlier one ends
    // first.
    StopBlink();
    if (!_blinkSprites.empty()) _blinkEnumerator = StartRoutine(BlinkSprites(_blinkSprites));
}

void BattleLogCard::StopBlink() { _blinkEnumerator.Stop(); }

VELTRUNE_COMPONENT(BattleLogCard);
VELTRUNE_COMPONENT(BattleLogCardFocus);

}  // namespace veltrune
