/*
 * Plays abilities that strike in several waves around one slot. Play builds a wave, gives it a
 * callback that starts the next one, and leaves the look to the Activate and Strike of the derived
 * classes. The caller's own callback is kept for the last wave, or for the first one that finds no
 * targets.
 */
#include "fx/ability/repeat_effects.h"

#include "battle/events/support/support_utils.h"
#include "battle/model/field.h"
#include "fx/ability/common_effects.h"
#include "fx/ability/effect_staging.h"
#include "sound/sound_manager.h"

namespace veltrune {

using namespace EffectStaging;

void SupportRepeatEffectBase::PlayEffect(const SlotEffectCall& call, int targetIndex) const {
    Play(0, call, Field::GetFieldControllerFromFieldIndex(targetIndex));
}

void SupportRepeatEffectBase::Play(int count, const SlotEffectCall& call, Ref<FieldController> targetSlot) const {
    SlotEffectCall wave = call;
    // Targets are determined afresh for each wave, since the one before may have changed the
    // field.
    wave.targetRange = SupportUtils::GetTargetFieldRange(targetSlot, *call.supportData, call.playerCamp, true);
    if (wave.targetRange.empty()) return Call(call.callback);
    // The count gives the repeats after the first wave: with 2, waves 0, 1 and 2 are played, and
    // wave 2 keeps the caller's callback.
    if (count < call.supportData->_repeatDamageCnt) {
        // Passes on the original call, not the wave, whose callback has been replaced.
        wave.callback = [this, count, call, targetSlot] { Play(count + 1, call, targetSlot); };
    }

    if (count == 0) Activate(targetSlot->GetPosition());
    for (size_t index = 0; index < wave.targetRange.size(); ++index) {
        // The action holds a copy of the wave, because the impact comes after this method has
        // returned.
        Strike(wave, wave.targetRange[index]->GetPosition(), count == 0, [wave, index] { wave.Apply(index, true); });
    }
}

void SupportRepeatEffectBlowDamage::Activate(const Vec3& position) const { CreateAt("Common/BlowActivate", position); }

void SupportRepeatEffectBlowDamage::Strike(const SlotEffectCall& call, const Vec3& target, bool /*isFirstWave*/,
                                           Action onImpact) const {
    // Every wave flies alike from the source, so the first needs no special case.
    Shoot("Common/Blow", SourcePosition(call.playerCamp, call.supportFieldIndex), target, kEffectDuration,
          std::move(onImpact));
}

void SupportRepeatEffectHomingMagic::Activate(const Vec3& position) const {
    CreateAt("Common/HomingMagicActivate", position);
}

// Only the first wave hovers, for 0.3 seconds while the activation shows; later bullets set off at
// once.
void SupportRepeatEffectHomingMagic::Strike(const SlotEffectCall& call, const Vec3& target, bool isFirstWave,
                                            Action onImpact) const {
    const float wait = isFirstWave ? SupportEffectHomingMagic::kCastDuration : 0;
    const Ref<ParticleBase> bullet =
        ShootHoming(SourcePosition(call.playerCamp, call.supportFieldIndex), target, wait, std::move(onImpact));
    // Uses the bullet that ShootHoming returns as the timer, with the same wait that releases it.
    if (isFirstWave) bullet->DelayMethod([] { SoundManager::SoundEffectPlay(SoundEffectDefine::kMagicHit); }, wait);
}

}  // namespace veltrune
