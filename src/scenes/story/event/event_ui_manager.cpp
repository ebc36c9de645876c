/*
 * Runs the two pages of an event: the top page with the wins, the next reward and the challenge
 * button, and the deck page where an event deck is picked. EventUIManager::Init builds both and
 * opens the first view. A challenge goes through the callback given to the top page, which closes
 * that page and then opens the deck page; going back takes the reverse way. _eventUIKind tells
 * which page is current and changes only inside the close callbacks.
 */
#include "scenes/story/event/event_ui_manager.h"

#include "data/master/deck_master.h"
#include "data/master/event_master.h"
#include "data/user/user_class.h"
#include "data/user/user_records.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/string_extension.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/shop/item_set_confirm_popup.h"
#include "scenes/story/event/event_popups.h"
#include "scenes/story/event/event_scene_manager.h"
#include "scenes/story/event/leader_select_ui.h"

namespace veltrune {
namespace {

void ReturnToBattleTop() { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain); }

// A player without a record for the event counts as having 0 wins.
uint32_t WinCountOf(uint32_t eventId) {
    const auto record = UserEvent::Instance().TryGetValue(eventId);
    return record ? record->_winCnt : 0;
}

uint32_t MatchCountOf(uint32_t eventId) {
    const auto record = UserEvent::Instance().TryGetValue(eventId);
    return record ? record->_matchCnt : 0;
}

void OpenRewardList(const std::string& reward, const char* message) {
    const auto popup = ItemSetConfirmPopup::Create(RewardUtils::Format::ParseItemFormatList(reward));
    popup->ReplaceTextString("Popup/Label", message);
    popup->Open();
}

}  // namespace

// The top page

void EventTopUI::Init(uint32_t eventId) {
    HomeSceneMovementBase::Init({"TopBG", "BoardFrame", "ChallengeButton", "TimeFrame"}, 1);
    const auto event = EventMaster::Instance().GetValueFromPrimaryKey(eventId);
    const uint32_t winCnt = WinCountOf(eventId);

    const DateTime end = event->_endDate;
    ReplaceTextString("TimeFrame/Label", fmt::format("{}/{:02}/{:02} {:02}:{:02}:{:02} 迄", end.Year(), end.Month(),
                                                     end.Day(), end.Hour(), end.Minute(), end.Second()));
    ReplaceTextString("Title/Label", event->_name);
    ReplaceTextString("TopBG/InfoLabel", StringExtension::ReplaceNewLine(event->_detail));
    ReplaceTextString("BoardFrame/TotalWinLabel", fmt::format("{:02}勝", winCnt));
    ShowNextReward(eventId, winCnt);

    SetButtonMotionAndCallback("BackButton", ReturnToBattleTop, SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("TopBG/InfoButton", [] { EventInfoPopup::Create()->Open(); });
    SetButtonMotionAndCallback("ChallengeButton", Bind([this, eventId] { Challenge(eventId); }));
}

void EventTopUI::ShowNextReward(uint32_t eventId, uint32_t winCnt) {
    // With 3 wins and the next reward at 5 the label reads 02勝; with no reward left it reads 00勝.
    const auto next = EventRewardMaster::Instance().GetNearEventRewardData(eventId, winCnt);
    // The rows come in rising order of wins, so the next one is never behind.
    ReplaceTextString("BoardFrame/NextWinLabel", fmt::format("{:02}勝", next ? next->_winCnt - winCnt : 0));
    const SceneObject treasure = GetChildren("BoardFrame/TreasureButton");
    // Nothing is left to preview, so the button motion goes and the sprite turns grey. Its alpha
    // is read first and kept, so only the colour changes.
    if (!next) {
        treasure.RemoveComponent<ButtonMotion>();
        const float alpha = treasure.GetComponent<SpriteWidget>()->GetColor().a;
        ReplaceSpriteColor(treasure, Color::Bytes(120, 120, 120).WithAlpha(alpha));
        return;
    }
    GetChildren("BoardFrame/TreasureButton/Complete").SetActive(false);
    ReplaceSprite(treasure, RewardUtils::GetRewardTreasureTextureName(next->_reward));
    // The lambda captures its own copy of the string, as it runs after this method has returned.
    const std::string reward = next->_reward;
    SetButtonMotionAndCallback(
        treasure, [reward] { OpenRewardList(reward, "以下の報酬を獲得できます。\n(報酬は直接配布されます)"); });
}

void EventTopUI::Challenge(uint32_t eventId) const {
    // Asked at the press, since the event can end while the page is open; 0 means that no event is
    // open. The player is then taken to the battle page once the popup has closed.
    if (EventMaster::Instance().GetOpenEventID() == 0) {
        const auto popup = CommonPopup::Create("開催期間が終了しているため\n挑戦することができません。");
        popup->SetCloseEndCallback(ReturnToBattleTop);
        return popup->Open();
    }
    // Before the first match the explanation opens, and the challenge goes on when it closes. Once
    // a match is on record the explanation is skipped.
    if (MatchCountOf(eventId) != 0) return Call(_challengeCallBack);
    const auto popup = EventInfoPopup::Create();
    popup->SetCloseEndCallback(_challengeCallBack);
    popup->Open();
}

// The deck page

void EventDeckSelectUI::Init(uint32_t eventId) {
    _eventId = eventId;
    HomeSceneMovementBase::Init({"DetailFrame", "Deck", "DeckViewButton", "DecisionButton", "LeaderSelectUI"}, 1);
    const EventDeckMaster::RowList decks = EventDeckMaster::Instance().GetEventDeckData(eventId);

    SetButtonMotionAndCallback(
        "DeckViewButton", Bind([this] {
            // The id is read at the press, so the list shows the deck selected then; 0 means that
            // none has been selected.
            if (_selectEventDeckId == 0) return;
            const auto deck = EventDeckMaster::Instance().GetValueFromPrimaryKey(_selectEventDeckId);
            DeckCardListPopup::Create(0, deck->_deckId, false, DeckCardListPopup::DeckCardSceneType::kEvent);
        }));
    SetButtonMotionAndCallback("DecisionButton", Bind([this] {
                                   if (_selectEventDeckId != 0) DeckSelectEventBattlePopup::Create(_selectEventDeckId);
                               }));

    _leaderSelect = GetChildren("LeaderSelectUI").AddComponent<LeaderSelectUI>();
    for (const auto& deck : decks) {
        const uint32_t skinId =
            UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(deck->_class))->_skinId;
        // Cells are added in the order of the decks, and ViewReload relies on it when it marks
        // cell 0 for the first deck.
        _leaderSelect->AddLeaderCell(skinId, Bind(&EventDeckSelectUI::SelectUseDeck, deck->_eventDeckId));
    }
    _leaderSelect->Setup();
    // Without decks both ids stay 0, which makes the two buttons and ViewReload do nothing.
    if (decks.empty()) return Log::Error("The event {} has no decks", eventId);
    _firstEventDeckId = decks.front()->_eventDeckId;
    SelectUseDeck(_firstEventDeckId);
}

// Called by a leader cell, and by Init and ViewReload for the first deck. The id it stores is the
// one that the view and decision buttons act on.
void EventDeckSelectUI::SelectUseDeck(uint32_t eventDeckId) {
    const auto deck = EventDeckMaster::Instance().GetValueFromPrimaryKey(eventDeckId);
    _selectEventDeckId = eventDeckId;
    ReplaceTexture("Deck", fmt::format("Image/Shop/Deck/{}", deck->_deckId));
    ReplaceTextString("DetailFrame/ClassName", EnumExtensions::ToClassNameString(deck->_class));
    ReplaceTextString("DetailFrame/DeckName", deck->_name);
    ReplaceTextString("DetailFrame/DetailText", StringExtension::ReplaceNewLine(deck->_detail));
}

// Runs on the way into the deck page, so an earlier choice is dropped and the first deck is
// selected again.
void EventDeckSelectUI::ViewReload() {
    if (_firstEventDeckId == 0) return;
    SelectUseDeck(_firstEventDeckId);
    // The marker goes with the deck shown, so that the deck that plays is the one marked.
    _leaderSelect->MarkCell(0);
}

// The view

void EventUIManager::Init(uint32_t eventId) {
    const auto top = GetChildren("TopUI").AddComponent<EventTopUI>();
    top->Init(eventId);
    const auto deckPage = GetChildren("DeckSelectUI").AddComponent<EventDeckSelectUI>();
    // Only a kDeckSelect event fills the deck page and gives the top page a challenge callback.
    // For another kind the deck page is switched off, yet it still takes its place in the list
    // below.
    if (EventMaster::Instance().GetValueFromPrimaryKey(eventId)->_kind == EventKind::kDeckSelect) {
        top->SetChallengeCallBack(Bind(&EventUIManager::DeckScelectEventCallback));
        deckPage->Init(eventId);
        SetButtonMotionAndCallback("DeckSelectUI/BackButton", Bind(&EventUIManager::EventTopReturnCallback),
                                   SoundEffectDefine::kNegativeTouch);
    } else {
        deckPage->SetActive(false);
    }
    // The order has to match EventUIKind, whose value is the index: DeckScelectEventCallback takes
    // the entry at kDeckEdit and expects the deck page there.
    _pageLayoutList = {top, deckPage};
    PageOpen();
}

void EventUIManager::PageOpen() { Page().PageOpen(); }

void EventUIManager::PageClose(Action callback) { Page().PageClose(std::move(callback)); }

bool EventUIManager::IsOpened() const { return Page().IsOpened(); }

void EventUIManager::DeckScelectEventCallback() {
    // The reload and the change of kind wait until the top page has closed. The kind is set before
    // PageOpen, so the close acts on the old page and the open on the new one.
    PageClose(Bind([this] {
        _pageLayoutList.at(static_cast<size_t>(EventUIKind::kDeckEdit))
            ->GetComponent<EventDeckSelectUI>()
            ->ViewReload();
        _eventUIKind = EventUIKind::kDeckEdit;
        PageOpen();
        EventSceneManager::SetBackKeyCallback(Bind(&EventUIManager::EventTopReturnCallback));
    }));
}

void EventUIManager::EventTopReturnCallback() {
    PageClose(Bind([this] {
        _eventUIKind = EventUIKind::kTop;
        PageOpen();
        EventSceneManager::SetBackKeyCallback(nullptr);
    }));
}

VELTRUNE_COMPONENT(EventUIManager);
VELTRUNE_COMPONENT(EventTopUI);
VELTRUNE_COMPONENT(EventDeckSelectUI);

}  // namespace veltrune
