#pragma once

#include <array>
#include <cstdint>

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class LeaderSelectUI;

/// The event's top page: its end, its story, the player's wins and the next reward.
class EventTopUI : public HomeSceneMovementBase {
public:
    void Init(uint32_t eventId);
    /// The way to the deck page; without it the challenge leads nowhere.
    void SetChallengeCallBack(Action action) { _challengeCallBack = std::move(action); }

private:
    using HomeSceneMovementBase::Init;
    void ShowNextReward(uint32_t eventId, uint32_t winCnt);
    void Challenge(uint32_t eventId) const;

    Action _challengeCallBack;
};

/// The choice of one of the event's decks, by the leader of its class.
class EventDeckSelectUI : public HomeSceneMovementBase {
public:
    void Init(uint32_t eventId);
    void SelectUseDeck(uint32_t eventDeckId);
    /// Shows the first deck again; the marker stays where it is.
    void ViewReload();

private:
    using HomeSceneMovementBase::Init;

    uint32_t _selectEventDeckId = 0;
    uint32_t _eventId = 0;
    uint32_t _firstEventDeckId = 0;
    Ref<LeaderSelectUI> _leaderSelect;
};

/// The event scene's view, with its top page and, for an event with decks to choose, its deck page.
class EventUIManager : public WidgetBase {
public:
    enum class EventUIKind { kTop, kDeckEdit };

    void Init(uint32_t eventId);

    virtual void PageOpen();
    /// Calls back once the page is closed.
    virtual void PageClose(Action callback);
    virtual bool IsOpened() const;

    void EventTopReturnCallback();
    void DeckScelectEventCallback();

private:
    using WidgetBase::Init;
    HomeSceneMovementBase& Page() const { return *_pageLayoutList.at(static_cast<size_t>(_eventUIKind)); }

    EventUIKind _eventUIKind = EventUIKind::kTop;
    std::array<Ref<HomeSceneMovementBase>, 2> _pageLayoutList;
};

}  // namespace veltrune
