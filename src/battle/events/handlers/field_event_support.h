#pragma once

#include "battle/events/field_event_support_base.h"

namespace veltrune {

/// Resolves a support card, or a bare support.
class FieldEventSupport : public FieldEventSupportBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    void LogSource(const FieldEventModel& event);
};

/// Springs the traps that lie on a slot.
class FieldEventTrap : public FieldEventSupportBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    void Perform(FieldController& targetFC);
};

/// Turns a player's roulette and lets their units react.
class FieldEventTrick : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;
};

}  // namespace veltrune
