#pragma once

#include "battle/events/field_event_base.h"

namespace veltrune {

/// Searches the user's deck, and has what it finds drawn, or laid as a trap on a random slot.
class FieldEventSearchCard : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    void PostProcessAsDraw(const SearchCardEventModel& event);
    void PostProcessAsPlaceTrapRandomToMyselfField(const SearchCardEventModel& event);
    void PostProcessAsPlaceTrapRandomToOpponentField(const SearchCardEventModel& event);
    void PlaceTrap(const SearchCardEventModel& event, PlayerCamp side);
};

}  // namespace veltrune
