/*
 * Brings up an event's page and decides what the back key does on it. ReplaceScene stores its
 * arguments in a singleton before the scene change, and CreateSceneLayout reads them from there
 * when it builds the new scene. On request the layout also shows the reward that the player's win
 * total has just reached.
 */
#include "scenes/story/event/event_scene_manager.h"

#include "data/master/event_master.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/shop/item_set_confirm_popup.h"
#include "scenes/story/event/event_ui_manager.h"

namespace veltrune {
namespace {

constexpr int kHeaderDepth = 4;

// Carries the arguments of ReplaceScene, a static method with no instance to hold them, over the
// scene change. They stay until the next ReplaceScene.
struct EventSceneState : Singleton<EventSceneState> {
    uint32_t _eventId = 0;
    bool _rewardCheckFlg = false;
};

EventSceneState& State() { return EventSceneState::Instance(); }

}  // namespace

void EventSceneManager::ReplaceScene(uint32_t eventId, bool rewardCheckFlg) {
    ResetBackKeyCallback();
    State()._eventId = eventId;
    SetBattleKind(BattleKind::kEvent);
    State()._rewardCheckFlg = rewardCheckFlg;
    SceneBase::ReplaceScene(kSceneName);
}

uint32_t EventSceneManager::GetEventId() { return State()._eventId; }

void EventSceneManager::CreateSceneLayout() {
    const auto view = WidgetManager::CreateTemplate<EventUIManager>("UI/Scenes/EventScene/EventUI");
    view->Init(State()._eventId);
    _uiManager = view;
    if (State()._rewardCheckFlg) OpenReachedReward();
    Header::Create(kHeaderDepth);
    Footer::Create(FooterKind::kNone, kHeaderDepth);
}

void EventSceneManager::OpenReachedReward() const {
    const auto record = UserEvent::Instance().TryGetValue(State()._eventId);
    // A streak of 0 means that the last battle brought no win. With 5 wins in total and a reward
    // at 5, a loss would otherwise show that reward again.
    if (!record || record->_streakWinCnt == 0) return;
    const auto reward = EventRewardMaster::Instance().GetJustEventRewardData(State()._eventId, record->_winCnt);
    if (!reward) return;
    const auto popup = ItemSetConfirmPopup::Create(RewardUtils::Format::ParseItemFormatList(reward->_reward));
    popup->ReplaceTextString("Popup/Label", "以下の報酬を獲得しました。\n(報酬は直接配布されます)");
    popup->Open();
}

void EventSceneManager::SceneTransitionFinish() {
    SceneBase::SceneTransitionFinish();
    SetBackKeyEnable(true);
}

void EventSceneManager::SceneAndroidBackKey() {
    // While the key is disabled, a press calls CreateSystemWindow; SceneTransitionFinish enables
    // it. After that GoBack is tried first, and the home scene is the fallback when it returns
    // false.
    if (!GetBackKeyEnable()) return CreateSystemWindow();
    SoundManager::SoundEffectPlay(SoundEffectDefine::kNegativeTouch);
    if (!BackKeys().GoBack()) HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
}

VELTRUNE_COMPONENT(EventSceneManager);

}  // namespace veltrune
