/*
 * Starts and ends a unit's status particle; the caller stores the returned handle, so an unmet
 * condition in the stop call hands the old one back.
 */
#include "fx/particle/field_character_effect_factory.h"

#include "fx/particle/particle_manager.h"

namespace veltrune::FieldCharacterEffectFactory {

Ref<ParticleBase> TryStartSupportEffect(bool condition, const std::string& templateName, const Object& unit) {
    if (!condition) return nullptr;
    const Ref<ParticleBase> particle =
        ParticleManager::Instance().CreateTemplate(templateName, unit.Find("Controller"));
    particle->SetAutoDestroy(false);
    return particle;
}

Ref<ParticleBase> TryStopSupportEffect(bool condition, Ref<ParticleBase> particle) {
    if (!condition || !particle) return particle;
    // Clear and Stop leave nothing alive, so the particle's own update can then remove it.
    particle->SetAutoDestroy(true);
    particle->Clear();
    particle->Stop();
    return nullptr;
}

}  // namespace veltrune::FieldCharacterEffectFactory
