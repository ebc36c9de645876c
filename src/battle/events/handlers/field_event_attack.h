#pragma once

#include <vector>

#include "battle/events/field_event_base.h"

namespace veltrune {

/// One unit attacks a slot. The whole exchange is settled before any motion plays; the dead stay on their slots until
/// the event ends.
class FieldEventAttack : public FieldEventBase {
public:
    Kind GetEventKind() const override { return Kind::kAttack; }
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    struct Battle {
        Ref<FieldCharacterController> fromCharacter;
        Ref<FieldController> attackedSlot;
        /// The occupied slots within the attack's range, with what each takes and what each deals back.
        FieldControllerList counterList;
        std::vector<int> attackDamages;
        std::vector<int> counterAttack;
        /// The side hits, which are not countered.
        SupportTarget3 aroundShape = SupportTarget3::kNone;
        std::vector<Ref<FieldCharacterController>> aroundUnits;
        std::vector<int> aroundDamages;
    };

    static bool TryEnqueueAttackSupports(const Battle& battle);
    static void HitAround(Battle& battle, int attackSoul);
    void Exchange(Battle& battle, int attackSoul);
    static void EnqueueKillSupports(const FieldCharacterController& attacker, const std::vector<int>& deathList);
    static void TryExecuteBattleSupport(FieldCharacterController& offenser, FieldCharacterController& defenser);
    void Present(const Battle& battle);
    void OnEndedAttackMotion(const Battle& battle);
    static void TryEnqueueBattledSupport(const FieldCharacterController& offenser,
                                         const FieldControllerList& defensers);
};

}  // namespace veltrune
