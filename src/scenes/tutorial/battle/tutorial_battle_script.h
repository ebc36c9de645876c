#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "scenes/tutorial/navigator/navigation_event.h"

/// Shorthands for writing the lessons' lines.
namespace veltrune::tutorial_script {

using Face = Navigation::NaviFace;
using Pos = Navigation::NaviPos;
using Voice = Navigation::NaviVoice;
using Done = NavigationEvent::Callback;
using Hook = NavigationEvent::Action::ActionFunc;
using Line = NavigationEvent::ActionPtr;

inline Line Say(std::string message, Face face = Face::kNone, Pos pos = Pos::kNone, Voice voice = Voice::kNone,
                Hook start = nullptr, Hook end = nullptr) {
    return std::make_shared<NavigationEvent::Action>(
        NavigationEvent::Action{std::move(message), face, pos, voice, std::move(start), std::move(end)});
}

/// A hook whose work is over when it returns.
inline Hook Now(std::function<void()> work) {
    return [work = std::move(work)](const Done& done) {
        work();
        done();
    };
}

/// A start hook that rewrites its own line when the line comes up: the numbers of the board are read then.
inline void ComposeOnStart(const Line& line, std::function<std::string()> compose, std::function<void()> then) {
    // The line holds its hook, so the hook holds the line only weakly.
    line->start = [weak = std::weak_ptr<NavigationEvent::Action>(line), compose = std::move(compose),
                   then = std::move(then)](const Done& done) {
        if (const auto self = weak.lock()) self->message = compose();
        if (then) then();
        done();
    };
}

inline Ref<FieldController> SlotAt(int slot) { return Field::GetFieldControllerFromFieldIndex(slot); }

inline Ref<FieldCharacterController> UnitOn(int slot) {
    const auto field = SlotAt(slot);
    return field ? field->GetFieldCharacter() : nullptr;
}

}  // namespace veltrune::tutorial_script
