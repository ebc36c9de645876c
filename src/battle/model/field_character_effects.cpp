/*
 * Matches a unit's looping particles and icons to its statuses, with one particle slot per status.
 * Refresh asks the unit for its present statuses and passes them on to the slots, so a change of
 * status shows only once Refresh runs again. The slots keep their particles between calls, which
 * is how a running particle is told from one that has yet to start.
 */
#include "battle/model/field_character_effects.h"

#include "battle/model/field_character_controller.h"
#include "fx/particle/field_character_effect_factory.h"

namespace veltrune {

using FieldCharacterEffectFactory::TryStartSupportEffect;
using FieldCharacterEffectFactory::TryStopSupportEffect;

void FieldCharacterEffects::Refresh(const FieldCharacterController& unit) {
    const Object& object = unit.GetObject();
    Update(kProtection, unit.IsProtection(), "Battle/Effect/Common/Sheld", object);
    Update(kHide, unit.IsHide(), "Battle/Effect/Common/Hide", object);
    Update(kSprint, unit.IsSprint(), "Battle/Effect/Common/Quick", object);
    Update(kBind, unit.IsBind(), "Battle/Effect/Common/Restraint", object);
    Update(kCharm, unit.IsCharm(), "Battle/Effect/Lume/Meromero", object);
    Update(kInvincible, unit.IsInvincible(), "Battle/Effect/Common/invincible", object);
    Update(kSlip, unit.GetModel().IsSlip(), "Battle/Effect/Rud/Slip", object);
    Update(kEquipment, unit.IsEquipment(), "Battle/Effect/Sev/Emblem", object);
    Update(kDoubleAttack, unit.IsDoubleAttack(), "Battle/Effect/Common/Lightning", object);
    Update(kAllAttack, unit.GetAttackRange() == AttackRange::kAll, "Battle/Effect/Sev/Save", object);
    _particles[kSilence] = TryStopSupportEffect(!unit.IsSilence(), _particles[kSilence]);
    _supportedIcons.OnManagement(object, unit.GetModel());
    Update(kSupportBarrier, !unit.IsSelectableWithSupport(), "Battle/Effect/Common/SupportBarrier", object);
}

// A filled slot can only stop and an empty one only start, so a status that stays on gets no
// second particle. While hide lasts, its filled slot gets TryStopSupportEffect(false, particle);
// once hide ends, the condition passed is true.
void FieldCharacterEffects::Update(Status status, bool condition, const char* templateName, const Object& unit) {
    Ref<ParticleBase>& particle = _particles[status];
    particle =
        particle ? TryStopSupportEffect(!condition, particle) : TryStartSupportEffect(condition, templateName, unit);
}

void FieldCharacterEffects::PlaySilence(const Object& unit) {
    // A second silence replays the particle still in the slot instead of adding another.
    if (_particles[kSilence]) return _particles[kSilence]->Play();
    _particles[kSilence] = TryStartSupportEffect(true, "Battle/Effect/Common/Silence", unit);
}

void FieldCharacterEffects::OnDead(Ref<Object> newParticleParent) {
    for (Ref<ParticleBase>& particle : _particles) {
        // The emblem breaks with the piece.
        if (!particle || particle == _particles[kEquipment]) continue;
        // The new parent comes first, so that a particle still ending is no longer tied to the
        // unit when the unit is destroyed.
        particle->SetParent(newParticleParent);
        particle = TryStopSupportEffect(true, particle);
    }
    _supportedIcons.OnDead(newParticleParent);
}

void FieldCharacterEffects::SetSortingLayer(SortingLayerKind kind) {
    for (const Ref<ParticleBase>& particle : _particles) {
        if (particle) particle->SetSortingLayerAllChildren(kind);
    }
    _supportedIcons.SetSortingLayer(kind);
}

}  // namespace veltrune
