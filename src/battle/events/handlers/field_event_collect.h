#pragma once

#include <optional>
#include <string_view>

#include "battle/events/field_event_support_base.h"

namespace veltrune {

/// Returns units to their owner's hand, puts one straight back, or takes one over.
class FieldEventCollectCharacter : public FieldEventSupportBase {
public:
    Kind GetEventKind() const override { return Kind::kCollectCharacter; }
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    using Card = Ref<FieldCardController>;

    void CollectFieldCharacter(Ref<FieldController> slot);
    void CollectAllFieldCharacters(const FieldControllerList& slots);
    void CollectCharacterToMyField(Ref<FieldController> source, int senderFieldIndex);
    /// Gives a returned card the support that its return brings, if there is one.
    void GiveAddSupport(Card card, Action then);
    static void PutBack(Card card, const FieldController& slot);

    SupportMasterValue::Ptr _support;
    PlayerCamp _usingCamp = PlayerCamp::kMy;
};

/// Returns a unit's first equipment to its owner's hand.
class FieldEventCollectEquipment : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;
};

/// Gives the support's user copies of a unit's first equipment.
class FieldEventCopyEquipmentFromField : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

    /// How many copies arguments like "rare:3,num:2" make of that card; nothing when they rule it out.
    static std::optional<int> CheckArgs(const CardMasterValue& equipmentCard, std::string_view args);

private:
    void UseFallbackAndEnd(const FieldEventModel& event);
};

}  // namespace veltrune
