#include "data/master/support_master.h"

#include <utility>

#include "engine/base/log.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {

namespace {

constexpr char kBuffParticle[] = "Battle/Effect/Common/FullUp";
constexpr char kHandBuffParticle[] = "Battle/Effect/Common/FullUpHand";
constexpr char kDebuffParticle[] = "Battle/Effect/Common/Down";
constexpr float kHandEffectSeconds = 1.0f;

/// Null when there is no name or no such template; the rules then go on without waiting.
Ref<ParticleBase> CreateParticle(const char* name, Ref<Object> parent) {
    if (!name) return nullptr;
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name, parent);
    if (!particle) {
        Log::Error("The particle {} is missing.", name);
        return nullptr;
    }
    particle->SetAutoDestroy(true);
    return particle;
}

}  // namespace

void SupportMasterValue::MakeCommonEffect(Vec3 position, Action callback, int sortOrder) const {
    const char* name = IsBuff() || _isCopyTheSoul ? kBuffParticle : IsDebuff() ? kDebuffParticle : nullptr;
    const Ref<ParticleBase> particle = CreateParticle(name, nullptr);
    if (!particle) return Call(callback);

    particle->GetObject().SetLocalPosition(position);
    particle->SetIngameSortingLayerAndOrder(sortOrder);
    if (!callback) return;

    // Whichever comes first ends the wait: the animation's event, or the end of a particle that has none.
    const Action finish = [pending = std::make_shared<Action>(std::move(callback))] { CallOnce(*pending); };
    particle->SetPlayEndCallback(finish);
    particle->AddEventCallback("EventEnd", finish);
}

void SupportMasterValue::MakeCommonHandEffect(Ref<Object> parent, Action callback) const {
    const char* name = IsBuff() ? kHandBuffParticle : IsDebuff() ? kDebuffParticle : nullptr;
    const Ref<ParticleBase> particle = CreateParticle(name, parent);
    if (!particle) return Call(callback);

    particle->SetScalingMode(ParticleSystem::ScalingMode::kHierarchy);
    if (callback) particle->DelayMethod(std::move(callback), kHandEffectSeconds);
}

}  // namespace veltrune
