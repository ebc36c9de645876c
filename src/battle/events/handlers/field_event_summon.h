#pragma once

#include "battle/events/field_event_support_base.h"

namespace veltrune {

/// Puts a unit on a slot, gives it what it carried in the hand, runs its summon-time supports and springs the slot's
/// traps.
class FieldEventSummon : public FieldEventSupportBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

    /// Makes the unit and stands it on the slot, without any motion.
    static Ref<FieldCharacterController> InstantiateCharacter(CardMasterValue::Ptr cardMasterVal,
                                                              FieldController& field, bool isCombo, bool isPlayVoice);

private:
    bool SkipReplayedSummon(PlayerCamp camp);
    static void PlaySupportSummonEffect(CardClass cardClass, int fieldIndex, Action commonFunction);
    void Complete(const FieldEventModel::Ptr& event);
    void OnFinishSummonAnimation(const FieldEventModel::Ptr& event);
    void RunSummonSupports(FieldCharacterController& character);
    void RunCharacterSupport(FieldCharacterController& character, CharacterTrigger trigger);
    void SpringTrapsAndEnd(const FieldEventModel::Ptr& event);
};

}  // namespace veltrune
