/*
 * Plays a queue of actions through a single `Navigation` window. Actions are enqueued first, then
 * `Wait` creates the window and `Start` slides it in. Each action runs a start routine, is typed,
 * waits for a tap and runs an end routine, which calls `CheckNextAction` for the next. An empty
 * queue slides the window out, and that leads to `End` and the end callback. `_messageState` lets
 * a tap through only once the message is complete.
 */
#include "scenes/tutorial/navigator/navigation_event.h"

#include "framework/framework.h"

namespace veltrune {

NavigationEvent::~NavigationEvent() {
    // The window's routines would outlive the sequence until the end of the frame.
    if (_navigation) {
        _navigation->StopAllRoutines();
        _navigation->DestroySceneObject();
    }
}

void NavigationEvent::EnqueueAction(ActionPtr action) {
    if (action) _actions.push_back(std::move(action));
}

void NavigationEvent::Wait(float startDelay) {
    if (_actions.empty() || _navigation) return;
    // Only looked at for the opening face and position; it stays in the queue for
    // `CheckNextAction` to play.
    const Action& first = *_actions.front();
    _navigation = Navigation::Create(first.face, first.pos);
    if (!_navigation) return;
    _navigation->SetOnInWindow(Bind(&NavigationEvent::CheckNextAction));
    _navigation->SetOnOutWindow(Bind(&NavigationEvent::OnWindowOut));
    _navigation->SetOnTouch(Bind(&NavigationEvent::OnTouch));
    _startDelay = startDelay;
    _state = State::kWait;
}

void NavigationEvent::Start() {
    if (_state != State::kWait || !_navigation) return;
    _navigation->InWindow(false, _startDelay);
    _state = State::kPlay;
}

void NavigationEvent::CheckNextAction() {
    if (!_navigation) return;
    if (_actions.empty()) {
        _navigation->OutWindow(false);
        return;
    }
    _nowAction = _actions.front();
    _actions.pop_front();
    // The routine belongs to the window, so the destructor's `StopAllRoutines` ends it too.
    _navigation->StartRoutine(ActionStartRoutine(this, _nowAction));
}

Routine NavigationEvent::ActionStartRoutine(Ref<NavigationEvent> self, ActionPtr action) {
    self->_messageState = MessageState::kStart;
    co_await NextFrame();
    if (!self || !self->_navigation) co_return;

    self->_navigation->SetNextMessage("");
    // Shared with the callback, which may run at once or after this routine is gone; a plain local
    // would dangle then.
    const auto moved = std::make_shared<bool>(false);
    self->_navigation->SetNavigationPosition(action->pos, true, [moved] { *moved = true; });
    do {
        co_await NextFrame();
        if (!self || !self->_navigation) co_return;
    } while (!*moved);

    if (action->start) {
        const auto done = std::make_shared<bool>(false);
        action->start([done] { *done = true; });
        do {
            co_await NextFrame();
            if (!self || !self->_navigation) co_return;
        } while (!*done);
    }

    // The hook may have rewritten the message.
    Navigation& window = *self->_navigation;
    window.SetNavigationFace(action->face);
    window.SetNextMessage(action->message);
    window.StartMessage([self] {
        if (self) self->_messageState = MessageState::kTouchWait;
    });
    Navigation::PlayNavigationVoice(action->voice);
    // `TypeMessage` waits a frame before it types, so even an empty message reports `kTouchWait`
    // after this line. In the opposite order the state would stay at `kMessage` and no tap would
    // count.
    self->_messageState = MessageState::kMessage;
}

void NavigationEvent::OnTouch() {
    if (_messageState != MessageState::kTouchWait || !_nowAction || !_navigation) return;
    _navigation->StartRoutine(ActionEndRoutine(this, _nowAction));
}

Routine NavigationEvent::ActionEndRoutine(Ref<NavigationEvent> self, ActionPtr action) {
    self->_messageState = MessageState::kEnd;
    co_await NextFrame();
    if (!self) co_return;

    if (action->end) {
        const auto done = std::make_shared<bool>(false);
        action->end([done] { *done = true; });
        // Unlike the start hook, one that is done at once costs no frame.
        while (!*done) {
            co_await NextFrame();
            if (!self) co_return;
        }
    }
    self->_nowAction = nullptr;
    self->_messageState = MessageState::kNone;
    self->CheckNextAction();
}

void NavigationEvent::OnWindowOut() {
    if (_navigation) _navigation->DestroySceneObject();
    // `Wait` refuses to create a window while this is set.
    _navigation = nullptr;
    End();
}

void NavigationEvent::End() {
    // Cleared before the end callback, so actions which that enqueues are kept.
    _actions.clear();
    if (_state != State::kPause) Init();
    // The end action may set another, which is dropped with it: a new one is set from a later callback.
    const Callback endEvent = _endEvent;
    // Called through a copy, because a callback that sets a new end action would otherwise replace
    // the function while it runs.
    Call(endEvent);
    _endEvent = nullptr;
}

void NavigationEvent::NavigationEffectIn(Callback callback) {
    if (!_navigation) return Call(callback);
    _navigation->SetOnEffectInWindow(std::move(callback));
    _navigation->InWindow(true, 0);
}

// Uses a callback of its own, so hiding the window in mid-sequence does not reach `OnWindowOut`,
// which would end it. With no window the callback runs at once, and a hook waiting for it can go
// on.
void NavigationEvent::NavigationEffectOut(Callback callback) {
    if (!_navigation) return Call(callback);
    _navigation->SetOnEffectOutWindow(std::move(callback));
    _navigation->OutWindow(true);
}

}  // namespace veltrune
