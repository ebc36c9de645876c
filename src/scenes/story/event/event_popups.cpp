/*
 * Builds the two popups of an event: the explanation, and the confirmation of a chosen deck.
 * Create of the latter fills it from the deck's row and from the player's class data and event
 * record, then opens it. Its start button does not start the battle directly but closes the popup;
 * when the close ends, a callback finds the scene manager and passes it the deck id.
 */
#include "scenes/story/event/event_popups.h"

#include "battle/ui/result/class_level_widgets.h"
#include "battle/ui/result/result_widgets.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/deck_master.h"
#include "data/user/user_class.h"
#include "data/user/user_records.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "scenes/story/event/event_scene_manager.h"

namespace veltrune {
namespace {

constexpr int kGaugeDepth = 3;
constexpr int kRaise = 2;
constexpr float kLevelGaugeScale = 0.9f;
constexpr float kStreakScale = 0.8f;
constexpr float kStreakGaugeDrop = 20;
constexpr uint32_t kShortestStreak = 2;

// Puts the position back to zero after setting the parent, so any shift of the widget has to
// follow this call.
void PutUnder(WidgetBase& widget, const SceneObject& parent, float scale) {
    widget.SetDepth(kRaise);
    widget.SetParent(parent);
    widget.SetLocalPosition(0, 0, 0);
    widget.SetLocalScale(scale);
}

}  // namespace

Ref<EventInfoPopup> EventInfoPopup::Create() {
    return WidgetManager::CreateTemplate<EventInfoPopup>("UI/Scenes/EventScene/EventInfoPopup");
}

bool EventInfoPopup::Init() {
    if (!PopupBase::Init()) return false;
    SetCloseButton();
    return true;
}

Ref<DeckSelectEventBattlePopup> DeckSelectEventBattlePopup::Create(uint32_t eventDeckId) {
    const auto popup =
        WidgetManager::CreateTemplate<DeckSelectEventBattlePopup>("UI/Scenes/EventScene/DeckSelectEventBattlePopup");
    popup->Init(eventDeckId);
    popup->Open();
    return popup;
}

void DeckSelectEventBattlePopup::Init(uint32_t eventDeckId) {
    _selectEventDeckId = eventDeckId;
    const auto deck = EventDeckMaster::Instance().GetValueFromPrimaryKey(eventDeckId);
    // The skin comes from the player's own data for the deck's class, so two players can see
    // different leaders for the same deck.
    const uint32_t skinId = UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(deck->_class))->_skinId;
    ReplaceTextString("Popup/Frame/NameFrame/DeckName", deck->_name);
    ReplaceTextString("Popup/Frame/NameFrame/LeaderName",
                      LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_name);
    ReplaceTextString("Popup/Frame/NameFrame/ClassName", EnumExtensions::ToClassNameString(deck->_class));

    const auto gauge = ClassLevelGauge::Create(deck->_class, kGaugeDepth);
    PutUnder(*gauge, GetChildren("Popup/Frame/LevelGauge"), kLevelGaugeScale);
    const auto record = UserEvent::Instance().TryGetValue(deck->_eventId);
    const uint32_t streak = record ? record->_streakWinCnt : 0;
    // A streak of 0 or 1 leaves the gauge in its place. From 2 on the streak widget is added and
    // the gauge moves from y 0 to -20.
    if (streak >= kShortestStreak) {
        PutUnder(*ResultConsecutiveVictory::Create(streak), GetChildren("Popup/Frame/ConsecutiveVictory"),
                 kStreakScale);
        gauge->SetLocalPositionY(gauge->GetLocalPosition().y - kStreakGaugeDrop);
    }
    ReplaceTexture("Popup/Frame/Deck", fmt::format("Image/Shop/Deck/{}", deck->_deckId));

    SetButtonMotionAndCallback("Popup/StartButton", Bind(&DeckSelectEventBattlePopup::StartButtonCallback));
    SetCloseButton();
    // Comes after the gauge and the streak widget are attached, so that they are among the
    // children it covers.
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void DeckSelectEventBattlePopup::StartButtonCallback() {
    if (!IsOpen()) return;
    // Copied to a local so that the callback holds the id itself and needs nothing from the popup
    // once that has closed.
    const uint32_t eventDeckId = _selectEventDeckId;
    SetCloseEndCallback([eventDeckId] {
        // Looked up only when the close has ended; if the object or its EventSceneManager is not
        // there, nothing starts.
        const Ref<Object> holder = Object::FindInScene("SceneManager");
        if (const auto scene = holder ? holder->GetComponent<EventSceneManager>() : nullptr)
            scene->BattleStartCallback(eventDeckId);
    });
    Close();
}

VELTRUNE_COMPONENT(EventInfoPopup);
VELTRUNE_COMPONENT(DeckSelectEventBattlePopup);

}  // namespace veltrune
