/*
 * Switches a badge between a copy number, a limit mark and nothing at all. The "Normal" and "Max"
 * children carry the whole state: SetNum and SetMaxRareMax show at most one of them, and IsMax
 * reads the answer back from "Max" itself.
 */
#include "scenes/deck/edit/deck_in.h"

#include "framework/framework.h"

namespace veltrune {

Ref<DeckIn> DeckIn::Create(int num, bool maxRareCard) {
    const auto badge = WidgetManager::CreateTemplate<DeckIn>("UI/Scenes/EditDeckScene/DeckIn");
    if (badge) badge->Init(num, maxRareCard);
    return badge;
}

void DeckIn::Init(int num, bool maxRareCard) {
    // The rarity limit wins over the number, which is then ignored.
    if (maxRareCard) {
        SetMaxRareMax();
    } else {
        SetNum(num);
    }
}

void DeckIn::SetNum(int num) {
    if (num < 1) {
        SetActiveDeckIn(false);
        SetActiveMax(false, false);
    } else if (num < SettingMax::kUserCardUse) {
        SetActiveDeckIn(true);
        ReplaceTextString("Normal/Num", num);
        SetActiveMax(false, false);
    } else {
        SetActiveDeckIn(false);
        SetActiveMax(true, false);
    }
}

void DeckIn::SetMaxRareMax() {
    SetActiveDeckIn(false);
    SetActiveMax(true, true);
}

void DeckIn::SetActiveDeckIn(bool flg) { GetChildren("Normal").SetActive(flg); }

void DeckIn::SetActiveMax(bool flg, bool rareMax) {
    GetChildren("Max").SetActive(flg);
    // The sprite is changed only when the mark is shown; a hidden mark keeps its last one.
    if (flg) ReplaceSprite("Max", rareMax ? "Icon3" : "Icon1");
}

bool DeckIn::IsMax() const {
    const SceneObject max = GetChildren("Max");
    return max && max->IsActiveSelf();
}

VELTRUNE_COMPONENT(DeckIn);

}  // namespace veltrune
