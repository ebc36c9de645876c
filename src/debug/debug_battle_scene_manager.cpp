/*
 * Builds a canvas with one start button and, on a click, gathers what a solo practice battle
 * takes: the player's cards, sleeve and mat from the current deck, the skin from that deck's
 * class, and the opponent's cards from a chapter row. The click handler is static and looks
 * everything up in the shared tables at that moment, so these have to be loaded before the button
 * is used.
 */
#include "debug/debug_battle_scene_manager.h"

#include "battle/scene/battle_scene_manager.h"
#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/story_master.h"
#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "engine/ui/button.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

constexpr uint32_t kChapterId = 1;
constexpr uint32_t kEnemySleeveAndMat = 1001;

}  // namespace

void DebugBattleSceneManager::CreateSceneLayout() {
    const SceneObject canvas = WidgetManager::CreateTemplate("UI/Debug/DebugBattleScene/Canvas");
    const SceneObject button = canvas ? canvas.GetChildren("StartButton") : nullptr;
    const Ref<Button> start = button ? button->GetComponent<Button>() : nullptr;
    // Without the canvas or its button there is nothing to wire, and the scene stays without a way
    // to start the battle.
    if (!start) return;
    _startAction = &DebugBattleSceneManager::StartBattle;
    start->onClick.Add(_startAction);
}

void DebugBattleSceneManager::StartBattle() {
    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(UserData::Instance().GetValue()->_deckNo);
    const CardClass myClass = deck->GetDeckClass();
    const auto chapter = ChapterMaster::Instance().GetValueFromPrimaryKey(kChapterId);
    const std::vector<uint32_t> enemyCards = chapter->GetDeckCardIds(PlayerCamp::kEnemy);

    // The opponent's class is read off its cards: common, A, common gives A. The last card that is
    // not common decides, and a deck of common cards alone stays kCommon.
    CardClass enemyClass = CardClass::kCommon;
    for (const uint32_t cardId : enemyCards) {
        const CardClass cardClass = CardMaster::Instance().GetValueFromPrimaryKey(cardId)->GetClass();
        if (cardClass != CardClass::kCommon) enemyClass = cardClass;
    }
    const uint32_t mySkin = UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(myClass))->_skinId;
    // A skin id of 0 in the chapter counts as none, and the default skin of the class found above
    // is used.
    const uint32_t enemySkin =
        chapter->_enemySkinId != 0 ? chapter->_enemySkinId : LeaderSkinMaster::Instance().GetDefaultSkinID(enemyClass);

    BattleSceneManager::ReplaceSceneForSolo(BattleKind::kPractice, kChapterId, deck->GetBattleCardIds(),
                                            std::vector<uint32_t>(enemyCards), mySkin, enemySkin, deck->_sleeveId,
                                            kEnemySleeveAndMat, deck->_matId, kEnemySleeveAndMat,
                                            SingleDifficult::kEasy, 0, 0, 0);
}

VELTRUNE_COMPONENT(DebugBattleSceneManager);
VELTRUNE_COMPONENT(DebugBattleSceneMainUIManager);

}  // namespace veltrune
