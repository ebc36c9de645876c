#pragma once

#include <string>

#include "fx/particle/particle_base.h"
#include "shared/player_camp.h"

namespace veltrune {

/// The steps that the ability effects are made of. Particles are named below "Battle/Effect/", and start by themselves.
namespace EffectStaging {

/// The height at which effects lie over a unit.
constexpr float kOverUnit = 1.5f;

inline Vec3 AtHeight(const Vec3& position, float height) { return {position.x, height, position.z}; }

/// Where an ability comes from: its unit's slot or, when it has none, its side's leader.
Vec3 SourcePosition(PlayerCamp camp, int supportFieldIndex);

/// At its authored position plus `offset`.
Ref<ParticleBase> Create(const std::string& name, const Vec3& offset = Vec3(0), Ref<Object> parent = nullptr);
Ref<ParticleBase> CreateAt(const std::string& name, const Vec3& position);

/// Flies a particle in a straight line, head first. `onImpact` is scheduled on it, so it must outlast the flight.
void Shoot(const std::string& name, const Vec3& from, const Vec3& to, float duration, Action onImpact);

/// Sends a magic bullet along its arc. It hovers for `wait` seconds first, and is destroyed on arrival.
Ref<ParticleBase> ShootHoming(const Vec3& from, const Vec3& to, float wait, Action onImpact);

}  // namespace EffectStaging
}  // namespace veltrune
