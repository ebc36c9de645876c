#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

#include "fx/ability/support_effect_base.h"

namespace veltrune {

/// Picks the effect that was made for one character's ability, by the ability's id.
class SupportEffectCharacterUnique : public SupportEffectBase {
public:
    SupportEffectCharacterUnique();

    void PlayEffect(const SlotEffectCall& call) const override;

private:
    void AddEffectClass(const std::shared_ptr<const SupportEffectBase>& effectClass,
                        std::initializer_list<uint32_t> supportIds);

    std::map<uint32_t, std::shared_ptr<const SupportEffectBase>> _characterEffectList;
};

/// Picks an effect on hand cards by the character that has the ability.
class SupportCardEffectCharacterUnique : public SupportCardEffectBase {
public:
    SupportCardEffectCharacterUnique();

    /// The first character of the table that has the ability; 0 when none has.
    static uint32_t GetCharacterFromSupportId(uint32_t supportId);

    void PlayEffect(const CardEffectCall& call) const override;

private:
    std::map<uint32_t, std::shared_ptr<const SupportCardEffectBase>> _characterEffectList;
};

}  // namespace veltrune
