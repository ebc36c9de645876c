#pragma once

#include <optional>
#include <string>

#include "engine/base/math.h"
#include "fx/ability/support_effect_base.h"
#include "sound/sound_define.h"

namespace veltrune {

/// Strikes the targets one after another: each strike starts with the impact of the one before.
class SupportEffectSequence : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override { StrikeFrom(call, 0); }

protected:
    explicit SupportEffectSequence(bool withCommonEfect = true) : _withCommonEfect(withCommonEfect) {}

    virtual void Strike(const SlotEffectCall& call, const Vec3& target, Action onImpact) const = 0;

private:
    void StrikeFrom(const SlotEffectCall& call, size_t index) const;

    bool _withCommonEfect;
};

/// Something flies straight from the ability's source to each target.
class SupportEffectProjectile : public SupportEffectSequence {
public:
    struct Look {
        std::string activation = {};
        std::string projectile;
        std::string impact = {};
        float duration = 0;
        /// Unset, the height of the source or the target itself.
        std::optional<float> sourceHeight = {};
        std::optional<float> targetHeight = {};
        std::optional<SoundEffectDefine> impactSound = {};
        /// An ability without a unit starts at the class button instead of at the leader.
        bool startsAtClassButton = false;
        bool withCommonEfect = true;
    };

    explicit SupportEffectProjectile(Look look) : SupportEffectSequence(look.withCommonEfect), _look(std::move(look)) {}

private:
    void Strike(const SlotEffectCall& call, const Vec3& target, Action onImpact) const override;
    Vec3 Source(const SlotEffectCall& call) const;

    Look _look;
};

/// Something sinks onto each target from `height`.
class SupportEffectDescent : public SupportEffectSequence {
public:
    SupportEffectDescent(std::string particle, float height, float duration)
        : _particle(std::move(particle)), _height(height), _duration(duration) {}

private:
    void Strike(const SlotEffectCall& call, const Vec3& target, Action onImpact) const override;

    std::string _particle;
    float _height;
    float _duration;
};

/// A rain of arrows on each target.
class SupportEffectArrowDamage : public SupportEffectSequence {
public:
    static constexpr float kEffectDuration = 0.5f;

private:
    void Strike(const SlotEffectCall& call, const Vec3& target, Action onImpact) const override;
};

class SupportEffectHomingMagic : public SupportEffectSequence {
public:
    /// How long a bullet hovers over its caster.
    static constexpr float kCastDuration = 0.3f;

    void PlayEffect(const SlotEffectCall& call) const override;

private:
    void Strike(const SlotEffectCall& call, const Vec3& target, Action onImpact) const override;
};

/// Strengthens a whole side at once.
class SupportEffectFullUpAll : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override;
};

/// Bombards each side that has a target.
class SupportEffectMagicAtkAll : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override;
};

/// A bolt to every target at once.
class SupportEffectLightningMagicDamage : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override;
};

}  // namespace veltrune
