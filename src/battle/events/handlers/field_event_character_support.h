#pragma once

#include "battle/events/field_event_support_base.h"

namespace veltrune {

/// The base of the handlers in which a unit invokes its own support.
class FieldEventUnitSupportBase : public FieldEventSupportBase {
public:
    void EventEnd() override;

protected:
    /// Takes the unit as the event's source and plays its invocation, then its support motion if it has one.
    void Invoke(FieldCharacterController& character, const SupportMasterValue& support, bool isCombo, Action then);
    /// The unit's slot if what the support grants is to end when the unit leaves it, else -1.
    static int EndSlotOf(const FieldCharacterController& character, uint32_t supportId);

private:
    Ref<FieldCharacterController> _character;
};

/// One support of a unit, on one target.
class FieldEventCharacterSupport : public FieldEventUnitSupportBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;
};

/// Two supports of a unit, one after the other, on two chosen targets.
class FieldEventCharacterSupportMultiSelect : public FieldEventUnitSupportBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    void RunPair(const SupportProcArgs& first, const SupportProcArgs& second);
};

}  // namespace veltrune
