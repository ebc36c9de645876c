#pragma once

#include <string>

#include "fx/particle/particle_base.h"

/// The looping particles that hang on a unit while a status lasts. Both give what the caller's field should now hold.
namespace veltrune::FieldCharacterEffectFactory {

Ref<ParticleBase> TryStartSupportEffect(bool condition, const std::string& templateName, const Object& unit);
Ref<ParticleBase> TryStopSupportEffect(bool condition, Ref<ParticleBase> particle);

}  // namespace veltrune::FieldCharacterEffectFactory
