/*
 * Supplies the building blocks of the ability effects: finding the source, creating particles and
 * sending them to a target. Create is the base for CreateAt, and CreateAt for both kinds of shot.
 * Impacts are reported through actions, by a timer in Shoot and by the Homing component in
 * ShootHoming.
 */
#include "fx/ability/effect_staging.h"

#include "battle/model/field.h"
#include "battle/ui/battle_3d_ui.h"
#include "fx/particle/homing.h"
#include "fx/particle/particle_manager.h"

namespace veltrune::EffectStaging {
namespace {

// Replaces the height of both ends, so source and target of the arc lie level.
constexpr float kHomingHeight = 10;
constexpr float kHomingDuration = 0.45f;

}  // namespace

Vec3 SourcePosition(PlayerCamp camp, int supportFieldIndex) {
    if (supportFieldIndex >= 0) return Field::GetFieldControllerFromFieldIndex(supportFieldIndex)->GetPosition();
    const Ref<Battle3DUI> hud = Battle3DUI::GetInstance();
    // Without a HUD there is no leader symbol to ask, and the origin stands in for it.
    if (!hud) return Vec3(0);
    return hud->GetChildren(camp == PlayerCamp::kMy ? "ClassSymbolPlayer" : "ClassSymbolEnemy").GetPosition();
}

Ref<ParticleBase> Create(const std::string& name, const Vec3& offset, Ref<Object> parent) {
    return ParticleManager::Instance().CreateTemplate("Battle/Effect/" + name, offset, parent);
}

Ref<ParticleBase> CreateAt(const std::string& name, const Vec3& position) {
    const Ref<ParticleBase> particle = Create(name);
    // Overrides the authored position, where the offset of Create is added to it.
    particle->SetPosition(position);
    return particle;
}

void Shoot(const std::string& name, const Vec3& from, const Vec3& to, float duration, Action onImpact) {
    const Ref<ParticleBase> projectile = CreateAt(name, from);
    projectile->GetObject().LookAt(to);
    projectile->MoveTo(to, duration, Ease::kLinear);
    // The flight and the timer run side by side, so both need the same duration for the action to
    // meet the arrival.
    projectile->DelayMethod(std::move(onImpact), duration);
}

Ref<ParticleBase> ShootHoming(const Vec3& from, const Vec3& to, float wait, Action onImpact) {
    const Ref<ParticleBase> bullet = CreateAt("Common/HomingMagic", AtHeight(from, kHomingHeight));
    // The bullet has to last through hovering and flight; the arrival action destroys it instead.
    bullet->SetAutoDestroy(false);
    const Ref<Homing> homing = bullet->GetComponent<Homing>();
    homing->Prepare(AtHeight(to, kHomingHeight), kHomingDuration, [bullet, onImpact] {
        // First, so that a failure in the rules cannot leave it arriving in every frame.
        bullet->DestroySceneObject();
        onImpact();
    });
    // Prepare has already set the goal and the action, so enabling the component starts the
    // flight, with no wait even within this call.
    if (wait > 0) {
        bullet->DelayMethod([homing] { homing->SetEnabled(true); }, wait);
    } else {
        homing->SetEnabled(true);
    }
    return bullet;
}

}  // namespace veltrune::EffectStaging
