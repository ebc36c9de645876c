#include "fx/summon/summon_motion_manager.h"

#include "engine/draw/renderer.h"
#include "fx/model/fbx_ally_koma_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

/// Falls from on high and splits the ground; the summon goes on when the dust has settled.
class SummonMotionZivurer : public SummonMotionBase {
public:
    void PlayMotion(Ref<FBXAllyKomaController> character, Action callback) const override {
        character->AddEventCallback(KomaEvent::kSummonEnd, [character, callback = std::move(callback)] {
            // The piece lands again whenever it is moved to another slot.
            character->RemoveEventCallback(KomaEvent::kSummonEnd);
            const Ref<ParticleBase> quake = ParticleManager::Instance().CreateTemplate(
                "Battle/Effect/Sev/Character/11022", character->GetPosition());
            quake->GetChildren<Renderer>("Crack")->GetMaterial().SetRenderQueue(Shader::kDefaultQueue + 1);
            quake->SetPlayEndCallback(callback);
        });
        character->PlaySummonFromString("11022");
    }
};

}  // namespace

SummonMotionManager::SummonMotionManager() {
    for (const uint32_t contentsId : {11022, 11023, 11024}) {
        _effectList[contentsId] = std::make_unique<SummonMotionZivurer>();
    }
}

void SummonMotionManager::PlayMotion(uint32_t contentsId, Ref<FBXAllyKomaController> character, Action callback) const {
    if (HasMotion(contentsId)) _effectList.at(contentsId)->PlayMotion(character, std::move(callback));
}

}  // namespace veltrune
