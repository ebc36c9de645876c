/*
 * Shows a deck, an enemy class and a difficulty in a popup, then turns the same choice into a solo
 * battle. `Create` runs `Init`, which finds the practice row for the choice and keeps it together
 * with the deck id. The start button passes `EnterBattle` to `SoloBattleEntry::Request` as the
 * step to follow, and `EnterBattle` looks up the deck and the chapter to gather what the battle
 * scene takes.
 */
#include "scenes/story/practice/practice_battle_popup.h"

#include "battle/scene/battle_scene_manager.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/user/user_class.h"
#include "data/user/user_deck.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"
#include "scenes/story/solo_battle_entry.h"

namespace veltrune {
namespace {

// The class needs a row in `UserClass`, because the result is read directly.
uint32_t ChosenSkinOf(CardClass cls) {
    return UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls))->_skinId;
}

std::string FullNameOf(CardClass cls) {
    return ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls))->_fullName;
}

}  // namespace

Ref<PracticeBattlePopup> PracticeBattlePopup::Create(uint32_t deckId, CardClass enemyClass, SingleDifficult difficult) {
    const auto popup =
        WidgetManager::CreateTemplate<PracticeBattlePopup>("UI/Scenes/PracticeScene/PracticeBattlePopup");
    popup->Init(deckId, enemyClass, difficult);
    return popup;
}

void PracticeBattlePopup::Init(uint32_t deckId, CardClass enemyClass, SingleDifficult difficult) {
    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(deckId);
    const CardClass playerClass = deck->GetDeckClass();
    _deckId = deckId;
    // The player's class comes from the deck and not from the caller, so the row matches the deck
    // that will be played.
    _master = PracticeBattleMaster::Instance().GetValue(playerClass, enemyClass, difficult);

    SoloBattleEntry::ShowClassLevel(*this, GetChildren("Popup/Frame/LevelGauge"), playerClass);
    GetChildren<LeaderSkinMask>("Popup/Frame/LeaderSkin")
        ->SetSkinMask(ChosenSkinOf(playerClass), LeaderSkinMask::SpriteName::SelectBattleS);
    ReplaceTextString("Popup/Frame/NameFrame/ClassName", FullNameOf(playerClass));
    ReplaceTextString("Popup/Frame/NameFrame/DeckName", deck->_name);
    const std::string level = EnumExtensions::ToDifficultString(difficult);
    // A difficulty without a name leaves the class name alone, with no trailing separator.
    ReplaceTextString("Popup/Frame/EnemyClassName", FullNameOf(enemyClass) + (level.empty() ? "" : "　" + level));

    SetButtonMotionAndCallback("Popup/StartButton", Bind(&PracticeBattlePopup::StartButtonCallback));
    SetCloseButton();
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void PracticeBattlePopup::StartButtonCallback() {
    // Without a practice row the button does nothing, which lets `EnterBattle` use `_master`
    // without a test of its own.
    if (!IsOpen() || !_master) return;
    SoloBattleEntry::Request(BattleKind::kPractice, _deckId, Bind(&PracticeBattlePopup::EnterBattle));
}

void PracticeBattlePopup::EnterBattle() const {
    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(_deckId);
    const auto chapter = ChapterMaster::Instance().GetValueFromPrimaryKey(_master->_chapterId);
    // A skin id of 0 in the chapter stands for the default skin of the enemy's class.
    const uint32_t enemySkinId = chapter->_enemySkinId != 0
                                     ? chapter->_enemySkinId
                                     : LeaderSkinMaster::Instance().GetDefaultSkinID(_master->GetEnemyClass());
    // The player brings the deck's own sleeve and mat, while the enemy gets the default ones.
    BattleSceneManager::ReplaceSceneForSolo(
        BattleKind::kPractice, _master->_chapterId, deck->GetBattleCardIds(),
        chapter->GetDeckCardIds(PlayerCamp::kEnemy), ChosenSkinOf(_master->GetPlayerClass()), enemySkinId,
        deck->_sleeveId, SleeveMaster::Instance().GetDefaultSleeveMasterValue()->_sleeveId, deck->_matId,
        MatMaster::Instance().GetDefaultMatMasterValue()->_matId, _master->GetDifficult(), chapter->_commonAiId,
        chapter->_classAiId, chapter->_aiStrengthId);
}

VELTRUNE_COMPONENT(PracticeBattlePopup);

}  // namespace veltrune
