#pragma once

#include "engine/base/math.h"
#include "fx/ability/support_effect_base.h"

namespace veltrune {

/// Paces an ability that strikes in waves around one slot. The targets are chosen anew for each wave, and the series
/// ends early when none is left.
class SupportRepeatEffectBase {
public:
    virtual ~SupportRepeatEffectBase() = default;

    /// The call's own targets are not used.
    void PlayEffect(const SlotEffectCall& call, int targetIndex) const;

protected:
    /// Shown once, on the slot that was aimed at.
    virtual void Activate(const Vec3& position) const = 0;
    virtual void Strike(const SlotEffectCall& call, const Vec3& target, bool isFirstWave, Action onImpact) const = 0;

private:
    void Play(int count, const SlotEffectCall& call, Ref<FieldController> targetSlot) const;
};

/// For the kinds that have no effect: all waves strike before the call returns.
class SupportRepeatEffectNone : public SupportRepeatEffectBase {
private:
    void Activate(const Vec3& /*position*/) const override {}
    void Strike(const SlotEffectCall& /*call*/, const Vec3& /*target*/, bool /*isFirstWave*/,
                Action onImpact) const override {
        onImpact();
    }
};

class SupportRepeatEffectBlowDamage : public SupportRepeatEffectBase {
public:
    static constexpr float kEffectDuration = 0.5f;

private:
    void Activate(const Vec3& position) const override;
    void Strike(const SlotEffectCall& call, const Vec3& target, bool isFirstWave, Action onImpact) const override;
};

class SupportRepeatEffectHomingMagic : public SupportRepeatEffectBase {
private:
    void Activate(const Vec3& position) const override;
    void Strike(const SlotEffectCall& call, const Vec3& target, bool isFirstWave, Action onImpact) const override;
};

}  // namespace veltrune
