#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "scenes/tutorial/navigator/navigation.h"

namespace veltrune {

/// Plays a queue of navigator lines: it creates the window, slides it in, types each line and waits for the tap, lets
/// each line's hooks hold the sequence until they report that they are done, slides the window out when the queue is
/// empty and runs one end action. Its owner polls the state to know when its own input and frame work may run.
class NavigationEvent : public Trackable {
public:
    using Callback = std::function<void()>;

    enum class State { kNone = 0, kWait = 1, kPlay = 2, kPause = 3 };
    enum class MessageState { kNone = 0, kStart = 1, kMessage = 2, kTouchWait = 3, kEnd = 4 };

    /// One line. Queued by reference: a hook may still change the message of its own line before it is typed.
    struct Action {
        /// Receives the done action, which it must call, at once or later, when its work has ended.
        using ActionFunc = std::function<void(Callback done)>;

        std::string message;
        Navigation::NaviFace face = Navigation::NaviFace::kNone;
        Navigation::NaviPos pos = Navigation::NaviPos::kNone;
        Navigation::NaviVoice voice = Navigation::NaviVoice::kNone;
        /// Before the message is typed.
        ActionFunc start;
        /// After the tap on the completed message.
        ActionFunc end;
    };
    using ActionPtr = std::shared_ptr<Action>;

    NavigationEvent() = default;
    NavigationEvent(const NavigationEvent&) = delete;
    NavigationEvent& operator=(const NavigationEvent&) = delete;
    virtual ~NavigationEvent();

    /// Also while a sequence runs: the running window plays it before it slides out.
    void EnqueueAction(ActionPtr action);
    void EnqueueAction(Action action) { EnqueueAction(std::make_shared<Action>(std::move(action))); }
    /// Replaces an earlier one.
    void SetEndEventCallback(Callback action) { _endEvent = std::move(action); }

    virtual void Init() { _state = State::kNone; }
    /// Creates the hidden window for the queued lines; nothing when the queue is empty or a window exists.
    virtual void Wait(float startDelay);
    /// Slides the window of a waiting sequence in.
    virtual void Start();
    virtual void Pause() { _state = State::kPause; }
    /// Forgets the queue and runs the end action once.
    virtual void End();

    bool IsEvent() const { return _state == State::kWait || _state == State::kPlay; }
    bool IsWaiting() const { return _state == State::kWait; }
    bool IsPlaying() const { return _state == State::kPlay; }
    bool IsPause() const { return _state == State::kPause; }
    bool IsActionEnd() const { return _actions.empty(); }
    State GetState() const { return _state; }
    MessageState GetMessageState() const { return _messageState; }
    Ref<Navigation> GetNavigationWindow() const { return _navigation; }

    /// For hooks: slide the hidden window in again, or out without ending the sequence.
    void NavigationEffectIn(Callback callback);
    void NavigationEffectOut(Callback callback);

private:
    void CheckNextAction();
    void OnTouch();
    void OnWindowOut();
    static Routine ActionStartRoutine(Ref<NavigationEvent> self, ActionPtr action);
    static Routine ActionEndRoutine(Ref<NavigationEvent> self, ActionPtr action);

    State _state = State::kNone;
    MessageState _messageState = MessageState::kNone;
    Ref<Navigation> _navigation;
    Callback _endEvent;
    std::deque<ActionPtr> _actions;
    ActionPtr _nowAction;
    float _startDelay = 0;
};

/// The sequences of the tutorial battles, which remember the section of their chapter that was queued last.
class NavigationEventTutorialBattleCh1 : public NavigationEvent {
public:
    enum class Section {
        kNone = 0,
        kCoinToss = 1,
        kField = 2,
        kMyFirstSummon = 3,
        kMyFirstSummonEnd = 4,
        kEnemyFirstTurn = 5,
        kEnemyFirstSummonEnd = 6,
        kEnemyFirstTurnEnd = 7,
        kMyAttack = 8,
        kMyAttackEnd = 9,
        kMySecondSummonEnd = 10,
        kEnemySecondTurn = 11,
        kEnemySecondSummonEnd = 12,
        kEnemySecondTurnEnd = 13,
        kResult = 14,
    };
    Section NowSection = Section::kNone;
};

class NavigationEventTutorialBattleCh2 : public NavigationEvent {
public:
    enum class Section {
        kNone = 0,
        kEnemyFirstTurn = 1,
        kEnemyFirstSummonEnd = 2,
        kMyFirstTurn = 3,
        kMyFirstSummonEnd = 4,
        kMyCanNotFirstAttackEnd = 5,
        kMyFirstAttackEnd = 6,
        kMyFirstSupportUse = 7,
        kMyFirstSupportUseEnd = 8,
        kEnemySecondTurn = 9,
        kEnemySecondSupportEnd = 10,
        kEnemySecondSummonEnd = 11,
        kMySecondTurn = 12,
        kMySecondDrawEnd = 13,
        kMySecondSupportUseEnd = 14,
        kMySecondEquipmentUseEnd = 15,
    };
    Section NowSection = Section::kNone;
};

class NavigationEventTutorialBattleCh3 : public NavigationEvent {
public:
    enum class Section { kNone = 0, kPreparationStart = 1, kPreparationEnd = 2 };
    Section NowSection = Section::kNone;
};

}  // namespace veltrune
