/*
 * Turns the pointer's state into events for UI components, driven by Dispatch in the input phase.
 * Press picks an object and fixes the listeners of the gesture, Move turns travel into drag steps,
 * and Release ends the gesture with either a drag end or a click. The one static Pointer carries
 * the gesture from frame to frame, and Send delivers the events. Hover and wheel are handled
 * apart, while no gesture runs.
 */
#include "engine/ui/ui_events.h"

#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/runtime/systems.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"

namespace veltrune::UiEvents {
namespace {

using Listeners = std::vector<Ref<Component>>;

struct Pointer {
    /// Of the running gesture.
    Ref<Object> pressed;
    Listeners listeners;
    bool isDown = false;
    bool isDragging = false;
    /// Where the press was, and then where the last drag step ended.
    Vec2 anchor{0};
    Ref<Object> draggedOver;
    Ref<Object> hovered;
};

Pointer pointer;

UiEventListener* AsListener(Component* component) { return dynamic_cast<UiEventListener*>(component); }

Listeners ListenersOn(const Ref<Object>& object) {
    if (!object) return {};
    Listeners listeners = object->GetComponents();
    std::erase_if(listeners, [](const Ref<Component>& one) { return !one->IsEnabled() || !AsListener(one); });
    return listeners;
}

// The target's own listeners, plus the nearest component up the parents that listens to
// descendants. For a button in a list within an outer scroll view, that is the button and the
// inner list. If the target itself has such a component, it is already in the list and the search
// ends there.
Listeners GestureListeners(const Ref<Object>& target) {
    Listeners listeners = ListenersOn(target);
    for (Ref<Object> object = target; object; object = object->Parent()) {
        for (const Ref<Component>& component : ListenersOn(object)) {
            if (!AsListener(component)->ListensToDescendants()) continue;
            if (object != target) listeners.push_back(component);
            return listeners;
        }
    }
    return listeners;
}

/// Takes the list by value, since a handler may end the gesture.
template <class... Parameters, class... Arguments>
void Send(Listeners listeners, void (UiEventListener::*event)(Parameters...), Arguments... arguments) {
    for (const Ref<Component>& component : listeners) {
        // A handler that ran earlier in this loop may have removed a later listener.
        if (!component || component->IsDoomed()) continue;
        RunGuarded("a UI event", [&] { (AsListener(component)->*event)(arguments...); });
    }
}

void SetHovered(const Ref<Object>& object) {
    if (object == pointer.hovered) return;
    // The new object is stored before anything is sent, so a handler that asks again finds the
    // change made. The old object hears first.
    Send(ListenersOn(std::exchange(pointer.hovered, object)), &UiEventListener::OnHover, false);
    Send(ListenersOn(object), &UiEventListener::OnHover, true);
}

void SetDraggedOver(const Ref<Object>& object) {
    if (object == pointer.draggedOver) return;
    Send(ListenersOn(std::exchange(pointer.draggedOver, object)), &UiEventListener::OnDragOut);
    Send(ListenersOn(object), &UiEventListener::OnDragOver);
}

void Press(Vec2 position) {
    pointer.pressed = Pick(position);
    RunGuarded("leaving a text field", [] { InputField::OnPressAnywhere(pointer.pressed); });
    // Gathered after the text field has been left, so whatever that enables or disables is taken
    // into account.
    pointer.listeners = GestureListeners(pointer.pressed);
    pointer.isDown = true;
    pointer.anchor = position;
    Send(pointer.listeners, &UiEventListener::OnPress, true);
}

void Move(Vec2 position) {
    const Vec2 delta = position - pointer.anchor;
    if (delta == Vec2(0)) return;
    if (!pointer.isDragging) {
        // The anchor stays at the press until the threshold is passed, so short moves add up: 10
        // pixels and then 15 the same way start a drag whose first step is 25.
        if (glm::length(delta) < kDragThreshold) return;
        pointer.isDragging = true;
        Send(pointer.listeners, &UiEventListener::OnDragStart);
    }
    pointer.anchor = position;
    SetDraggedOver(Pick(position));
    Send(pointer.listeners, &UiEventListener::OnDrag, delta);
}

void Release() {
    const bool wasDragging = std::exchange(pointer.isDragging, false);
    pointer.isDown = false;
    SetDraggedOver(nullptr);
    if (wasDragging) Send(pointer.listeners, &UiEventListener::OnDragEnd);
    // This goes to disabled listeners too, so that they can end their pressed state. The click
    // after it leaves them out, including those that this very event disabled.
    Send(pointer.listeners, &UiEventListener::OnPress, false);
    if (!wasDragging) {
        std::erase_if(pointer.listeners, [](const Ref<Component>& one) { return !one || !one->IsActiveAndEnabled(); });
        Send(pointer.listeners, &UiEventListener::OnClick);
    }
    // Cleared last, so Pressed() still answers inside the handlers above.
    pointer.pressed = nullptr;
    pointer.listeners.clear();
}

void Wheel(Vec2 position, float steps) {
    const Ref<Object> target = Pick(position);
    if (const Ref<ScrollView> view = target ? target->GetComponentInParent<ScrollView>() : nullptr) {
        view->OnWheel(steps);
    }
}

void Dispatch() {
    const Vec2 position = Input::PointerPosition();
    if (Input::IsPointerPressed()) {
        // A new press while the old one still counts as down ends the old gesture first, so its
        // listeners get their OnPress(false).
        if (pointer.isDown) Release();
        Press(position);
    } else if (pointer.isDown) {
        // Moves before releasing, so the last stretch still counts towards the drag. A press let
        // go within its own frame is released in the next.
        Move(position);
        if (!Input::IsPointerHeld()) Release();
    } else if (Input::PointerDelta() != Vec2(0)) {
        SetHovered(Pick(position));
    }
    if (Input::WheelDelta() != 0 && !pointer.isDown) Wheel(position, Input::WheelDelta());
}

// Drops the references that the static pointer would otherwise hold past shutdown.
void Forget() { pointer = {}; }

VELTRUNE_SYSTEM(Phase::kInput, Dispatch);
VELTRUNE_SYSTEM(Phase::kShutDown, Forget);

}  // namespace

Ref<Object> Pressed() { return pointer.pressed; }

bool IsDragging() { return pointer.isDragging; }

}  // namespace veltrune::UiEvents
