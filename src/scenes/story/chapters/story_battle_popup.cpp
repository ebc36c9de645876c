/*
 * Shows a chapter with the class and deck to play it with, then starts the story battle. Setup
 * keeps the two ids, and the start button sends a request whose callback enters the battle scene.
 * Chapter and deck are looked up again at that point, so the battle uses the data as it is then.
 * Where the id finds no deck of the player's, the chapter's cards and the story sleeve and mat are
 * used.
 */
#include "scenes/story/chapters/story_battle_popup.h"

#include "battle/scene/battle_scene_manager.h"
#include "battle/ui/result/class_level_widgets.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/story_master.h"
#include "data/user/user_class.h"
#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"
#include "scenes/story/solo_battle_entry.h"

namespace veltrune {
namespace {

// The enemy always gets this sleeve and mat; the player gets them only without a deck of their
// own.
constexpr uint32_t kStorySleeveId = 1001;
constexpr uint32_t kStoryMatId = 1001;

}  // namespace

Ref<StoryBattlePopup> StoryBattlePopup::Create(uint32_t chapterId, uint32_t deckId) {
    const auto popup = WidgetManager::CreateTemplate<StoryBattlePopup>("UI/Scenes/StoryScene/StoryBattlePopup");
    popup->Setup(chapterId, deckId);
    return popup;
}

void StoryBattlePopup::Setup(uint32_t chapterId, uint32_t deckId) {
    _chapterId = chapterId;
    _deckId = deckId;
    // If the chapter has no story, _class keeps its default, and the class name, skin and gauge
    // below follow that.
    if (const auto story = StoryMaster::Instance().GetStoryMasterFromChapterId(chapterId)) _class = story->_class;

    const auto deck = UserDeck::Instance().TryGetValue(deckId);
    ReplaceTextString("Popup/Frame/NameFrame/ClassName", ClassUtils::GetClassName(_class, ClassUtils::NameKind::kFull));
    ReplaceTextString("Popup/Frame/NameFrame/ChapterName",
                      ChapterMaster::Instance().GetValueFromPrimaryKey(chapterId)->_name);
    ReplaceTextString("Popup/Frame/NameFrame/DeckName", deck ? deck->_name : "");
    GetChildren<LeaderSkinMask>("Popup/Frame/LeaderSkin")
        ->SetSkinMask(LeaderSkinMaster::Instance().GetDefaultSkinID(_class), LeaderSkinMask::SpriteName::SelectBattleL);

    const auto gauge = ClassLevelGauge::Create(_class, 3);
    gauge->SetDepth(2);
    gauge->SetParent(GetChildren("Popup/Frame/LevelGauge"));
    gauge->SetLocalScale(0.9f);

    SetButtonMotionAndCallback("Popup/StartButton", Bind(&StoryBattlePopup::StartButtonCallback));
    SetCloseButton();
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void StoryBattlePopup::StartButtonCallback() {
    // Taps are ignored unless the popup is open. The battle scene is entered only from the
    // callback given to the request.
    if (IsOpen()) SoloBattleEntry::Request(BattleKind::kStory, _deckId, Bind(&StoryBattlePopup::GotoBattleScene));
}

void StoryBattlePopup::GotoBattleScene() const {
    const auto chapter = ChapterMaster::Instance().GetValueFromPrimaryKey(_chapterId);
    const auto deck = UserDeck::Instance().TryGetValue(_deckId);
    const std::vector<uint32_t> myCards = deck ? deck->GetBattleCardIds() : chapter->GetDeckCardIds(PlayerCamp::kMy);
    const std::vector<uint32_t> enemyCards = chapter->GetDeckCardIds(PlayerCamp::kEnemy);
    // With no cards on either side the scene is not changed.
    if (myCards.empty() || enemyCards.empty()) return;

    const uint32_t chosenSkinId = UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(_class))->_skinId;
    // A chapter skin other than 0 overrides the one the player chose for the class; 0 lets the
    // player's choice through. The enemy's skin is passed on as the chapter gives it.
    BattleSceneManager::ReplaceSceneForSolo(
        BattleKind::kStory, _chapterId, myCards, enemyCards,
        chapter->_mySkinId != 0 ? chapter->_mySkinId : chosenSkinId, chapter->_enemySkinId,
        deck ? deck->_sleeveId : kStorySleeveId, kStorySleeveId, deck ? deck->_matId : kStoryMatId, kStoryMatId,
        SingleDifficult::kEasy, chapter->_commonAiId, chapter->_classAiId, chapter->_aiStrengthId);
}

VELTRUNE_COMPONENT(StoryBattlePopup);

}  // namespace veltrune
