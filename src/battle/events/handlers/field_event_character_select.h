#pragma once

#include "battle/events/field_event_base.h"

namespace veltrune {

class Field;

/// Highlights the slots that a card may target and turns the player's next touch into a slot, or two touches into two.
class FieldEventCharacterSelect : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;
    void EventCancel() override;

    /// `position` is where the touch was released.
    void Select(Vec3 position);

    bool IsSelectableWithSupport(const CardMasterValue& card, Ref<FieldController> slot,
                                 const Field& targetField) const;
    static bool IsSelectableWithEquipment(const FieldController& slot, const Field& targetField);

    void CallbackSelectEnd(Ref<FieldController> slot);
    /// Null says that the touched unit may not be chosen; a slot, that no side which the card targets accepted it.
    void CallbackSelectError(Ref<FieldController> slot);
    void CallbackCancel();

private:
    void Highlight(const CardMasterValue& card) const;
    void Judge(const CardMasterValue& card, Ref<FieldController> slot);
    void GiveUp();

    FieldEventModel::Ptr _model;
    /// Set between the two touches of a two-target selection.
    Ref<FieldController> _firstSelect;
};

}  // namespace veltrune
