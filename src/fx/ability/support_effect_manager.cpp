/*
 * Turns an ability's kind into the effect that plays it, through three tables that the constructor
 * fills once: slots, cards in a hand, and waves. The slot and card overloads pack their arguments
 * into one call and share a lookup, while the wave overload does its own. The effects are shared
 * const objects, so whatever belongs to one use travels in the call. A kind without an entry still
 * has its rules applied, just without any delay.
 */
#include "fx/ability/support_effect_manager.h"

#include "fx/ability/character_effects.h"
#include "fx/ability/common_effects.h"
#include "fx/ability/effect_staging.h"
#include "fx/ability/repeat_effects.h"

namespace veltrune {
namespace {

using EffectPtr = std::shared_ptr<const SupportEffectBase>;

EffectPtr Projectile(SupportEffectProjectile::Look look) {
    return std::make_shared<SupportEffectProjectile>(std::move(look));
}

/// Its impact takes the place of the rules' own hit.
EffectPtr Element(const std::string& name, float duration, const std::string& activation = "") {
    // The impact's name is built from the projectile's: "Common/MagicIce" flies and
    // "Common/MagicIceImpact" bursts, so a new element needs its two names to match in this way.
    return Projectile({.activation = activation,
                       .projectile = name,
                       .impact = name + "Impact",
                       .duration = duration,
                       .withCommonEfect = false});
}

// Height and duration are both floats, so swapping them compiles without complaint.
EffectPtr Descent(const std::string& name, float height, float duration) {
    return std::make_shared<SupportEffectDescent>(name, height, duration);
}

template <class Table, class EffectCall>
void Dispatch(const Table& effects, SupportEffectKind kind, const EffectCall& call) {
    const auto found = effects.find(kind);
    // An effect that ends through `Apply` calls back on its last target, and an empty range has
    // none: with size 0, `IsLast(0)` compares 1 with 0. Sending that case to `ApplyAll` keeps the
    // callback coming, so the rules are not left waiting. An unlisted kind takes the same path and
    // shows the rules' own particles.
    if (found == effects.end() || call.targetRange.empty()) return call.ApplyAll(true);
    found->second->PlayEffect(call);
}

}  // namespace

SupportEffectManager::SupportEffectManager() {
    using enum SupportEffectKind;
    // One object can serve two kinds because effects keep no state between calls.
    const EffectPtr homingMagic = std::make_shared<SupportEffectHomingMagic>();
    const EffectPtr homingArrow = Projectile({.activation = "Common/HomingArrowActivate",
                                              .projectile = "Common/HomingArrow",
                                              .duration = 0.3f,
                                              .impactSound = SoundEffectDefine::kArrowHit});
    const EffectPtr homingSlash = Projectile({.projectile = "Common/HomingSlash",
                                              .impact = "Common/HomingSlashImpact",
                                              .duration = 0.6f,
                                              .targetHeight = 5,
                                              .startsAtClassButton = true});
    // Takes its duration from the wave version's constant, so changing that one retimes this too.
    const EffectPtr blow = Projectile({.activation = "Common/BlowActivate",
                                       .projectile = "Common/Blow",
                                       .duration = SupportRepeatEffectBlowDamage::kEffectDuration,
                                       .sourceHeight = 1,
                                       .targetHeight = 1});
    _effectList = {
        {kCharacterUnique, std::make_shared<SupportEffectCharacterUnique>()},
        {kHomingArrow, homingArrow},
        {kHomingArrow2, homingArrow},
        {kHomingMagic, homingMagic},
        {kHomingMagic2, homingMagic},
        {kHomingSlash, homingSlash},
        {kMagicDamage, Descent("Common/MagicDamage", EffectStaging::kOverUnit, 0.5f)},
        {kDirectDamage, Descent("Common/DirectDamage", EffectStaging::kOverUnit, 0.15f)},
        {kDirectDamageRud, Descent("Rud/DirectDamage", 3, 0.6f)},
        {kFullUpAll, std::make_shared<SupportEffectFullUpAll>()},
        {kArrowDamage, std::make_shared<SupportEffectArrowDamage>()},
        {kMagicAtkAll, std::make_shared<SupportEffectMagicAtkAll>()},
        {kBlowDamage, blow},
        {kFireMagicDamage, Element("Common/MagicFire", 0.5f, "Common/MagicFireActivate")},
        {kIceMagicDamage, Element("Common/MagicIce", 0.5f)},
        {kLightningMagicDamage, std::make_shared<SupportEffectLightningMagicDamage>()},
        {kDarkMagicDamage, Element("Common/MagicDark", 1)},
    };
    _cardEffectList = {{kCharacterUnique, std::make_shared<SupportCardEffectCharacterUnique>()}};
    // Both kinds also stand in `_effectList`; the overload that is called decides which of the two
    // effects plays.
    _repeatEffectList = {
        {kHomingMagic, std::make_shared<SupportRepeatEffectHomingMagic>()},
        {kBlowDamage, std::make_shared<SupportRepeatEffectBlowDamage>()},
    };
}

void SupportEffectManager::PlayEffect(SupportEffectKind kind, SupportMasterValue::Ptr supportData,
                                      PlayerCamp playerCamp, int supportFieldIndex, SlotEffectCall::Targets targetRange,
                                      SlotEffectCall::Function supportFunction, Action callback) const {
    Dispatch(_effectList, kind,
             SlotEffectCall{supportData, playerCamp, supportFieldIndex, targetRange, supportFunction, callback});
}

void SupportEffectManager::PlayEffect(SupportEffectKind kind, SupportMasterValue::Ptr supportData,
                                      PlayerCamp playerCamp, int supportFieldIndex, CardEffectCall::Targets targetRange,
                                      CardEffectCall::Function supportFunction, Action callback) const {
    Dispatch(_cardEffectList, kind,
             CardEffectCall{supportData, playerCamp, supportFieldIndex, targetRange, supportFunction, callback});
}

void SupportEffectManager::PlayEffect(SupportEffectKind kind, SupportMasterValue::Ptr supportData,
                                      PlayerCamp playerCamp, int supportFieldIndex, int targetIndex,
                                      SlotEffectCall::Function supportFunction, Action callback) const {
    // The range stays empty since each wave picks its own targets. That rules out `Dispatch`,
    // which would send the empty range to `ApplyAll` and call back with nothing struck.
    const SlotEffectCall call{supportData, playerCamp, supportFieldIndex, {}, supportFunction, callback};
    const auto found = _repeatEffectList.find(kind);
    // The temporary lasts only for this statement, which is enough because its waves all strike
    // before `PlayEffect` returns.
    if (found == _repeatEffectList.end()) return SupportRepeatEffectNone().PlayEffect(call, targetIndex);
    found->second->PlayEffect(call, targetIndex);
}

}  // namespace veltrune
