/*
 * Stages the effects that many abilities can share, in two manners. Classes built on
 * SupportEffectSequence supply a Strike, and StrikeFrom chains the strikes: the action it passes
 * applies one target and starts the next, so a Strike must run that action exactly once. The
 * remaining classes handle all targets in one go and apply them immediately or after one common
 * delay. Delayed steps of the sequences keep a pointer to the effect object, which must therefore
 * outlive the play.
 */
#include "fx/ability/common_effects.h"

#include <algorithm>

#include "battle/model/field_controller.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "fx/ability/effect_staging.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

using namespace EffectStaging;

// Used for the opponent alone; on the player's side the particle stays at its authored position.
constexpr Vec3 kEnemyFullUpPosition{0, 0, 9.39f};
constexpr float kBombardmentDelay = 0.7f;
/// From the opponent's side, where the bombardment is authored, to the player's.
constexpr float kBombardmentShift = -13;
// The distance that the bolt spans at a y scale of 1; a target 5.671875 away gets a scale of 0.5.
constexpr float kBoltLength = 11.34375f;
/// How far along the way the bolt's origin lies.
constexpr float kBoltCenter = 0.56f;

}  // namespace

// With three targets the impact on 0 applies it and strikes 1, and so on until IsLast ends the
// chain at 2. The range must not be empty, because at() throws on a missing index.
void SupportEffectSequence::StrikeFrom(const SlotEffectCall& call, size_t index) const {
    Strike(call, call.targetRange.at(index)->GetPosition(), [this, call, index] {
        call.Apply(index, _withCommonEfect);
        if (!call.IsLast(index)) StrikeFrom(call, index + 1);
    });
}

// The class button counts only if the look asks for it, the ability has no unit and the HUD has
// such a button; its position is used as it is, without sourceHeight. In the other cases the slot
// or leader is the source, and an unset height keeps that source's own.
Vec3 SupportEffectProjectile::Source(const SlotEffectCall& call) const {
    const Ref<Battle3DUI> hud = Battle3DUI::GetInstance();
    const Ref<BattleClassButton> button = hud ? hud->GetClassButton(call.playerCamp) : nullptr;
    if (button && _look.startsAtClassButton && call.supportFieldIndex < 0) return button->GetPosition();
    const Vec3 source = SourcePosition(call.playerCamp, call.supportFieldIndex);
    return AtHeight(source, _look.sourceHeight.value_or(source.y));
}

// Runs anew for each target, so the source is looked up again and the activation particle shows at
// every shot. Empty particle names skip their step. The onImpact action comes last, because it may
// already start the next shot.
void SupportEffectProjectile::Strike(const SlotEffectCall& call, const Vec3& target, Action onImpact) const {
    const Vec3 from = Source(call);
    const Vec3 to = AtHeight(target, _look.targetHeight.value_or(target.y));
    if (!_look.activation.empty()) CreateAt(_look.activation, from);
    Shoot(_look.projectile, from, to, _look.duration, [this, to, onImpact] {
        if (_look.impactSound) SoundManager::SoundEffectPlay(*_look.impactSound);
        if (!_look.impact.empty()) CreateAt(_look.impact, to);
        onImpact();
    });
}

// The particle moves to the target's own height, and the same duration times the impact, which
// therefore falls on the landing.
void SupportEffectDescent::Strike(const SlotEffectCall& /*call*/, const Vec3& target, Action onImpact) const {
    const Ref<ParticleBase> particle = CreateAt(_particle, AtHeight(target, _height));
    particle->MoveTo(target, _duration, Ease::kLinear);
    particle->DelayMethod(std::move(onImpact), _duration);
}

void SupportEffectArrowDamage::Strike(const SlotEffectCall& /*call*/, const Vec3& target, Action onImpact) const {
    // Placed, not moved: a target at (1, 0, 3) gets its arrows at (1, 10, 5), and the impact
    // follows after half a second.
    CreateAt("Common/ArrowDamage", {target.x, 10, target.z + 2})->DelayMethod(std::move(onImpact), kEffectDuration);
}

// The activation is shown once here, before the chain begins, and not again for each target.
void SupportEffectHomingMagic::PlayEffect(const SlotEffectCall& call) const {
    CreateAt("Common/HomingMagicActivate", SourcePosition(call.playerCamp, call.supportFieldIndex));
    SupportEffectSequence::PlayEffect(call);
}

void SupportEffectHomingMagic::Strike(const SlotEffectCall& call, const Vec3& target, Action onImpact) const {
    // Each bullet hovers for 0.3 seconds before its flight, and the next one is created only on
    // its arrival.
    ShootHoming(SourcePosition(call.playerCamp, call.supportFieldIndex), target, kCastDuration, [onImpact] {
        SoundManager::SoundEffectPlay(SoundEffectDefine::kMagicHit);
        onImpact();
    });
}

void SupportEffectFullUpAll::PlayEffect(const SlotEffectCall& call) const {
    const Ref<ParticleBase> particle = Create("Common/FullUpAll");
    if (call.playerCamp == PlayerCamp::kEnemy) particle->SetPosition(kEnemyFullUpPosition);
    // Applies at once and does not wait for the particle.
    call.ApplyAll(false);
}

void SupportEffectMagicAtkAll::PlayEffect(const SlotEffectCall& call) const {
    for (const PlayerCamp camp : {PlayerCamp::kMy, PlayerCamp::kEnemy}) {
        const auto isOnThisSide = [camp](const Ref<FieldController>& slot) { return slot->GetPlayerCamp() == camp; };
        // A side without a target gets no bombardment; with targets on both sides, two particles
        // appear.
        if (std::ranges::none_of(call.targetRange, isOnThisSide)) continue;
        Create("Common/MagicAtkAll", {0, kOverUnit, camp == PlayerCamp::kMy ? kBombardmentShift : 0});
    }
    // One step for all, so that the rules cannot go on before every target has been struck.
    call.targetRange.back()->DelayMethod([call] { call.ApplyAll(true); }, kBombardmentDelay);
}

void SupportEffectLightningMagicDamage::PlayEffect(const SlotEffectCall& call) const {
    const Vec3 source = SourcePosition(call.playerCamp, call.supportFieldIndex);
    for (size_t index = 0; index < call.targetRange.size(); ++index) {
        const Vec3 target = call.targetRange[index]->GetPosition();
        CreateAt("Common/MagicLightningActivate", source)->GetObject().LookAt(target);
        // The bolt is placed 56 percent of the way and stretched to fit: over a distance of 10 it
        // lies 5.6 from the source with a y scale of about 0.88.
        const Ref<ParticleBase> bolt = CreateAt("Common/MagicLightning", Lerp(source, target, kBoltCenter));
        bolt->GetChildren("Thunder").SetLocalScaleY(glm::distance(source, target) / kBoltLength);
        bolt->GetObject().LookAt(target);
        CreateAt("Common/MagicLightningImpact", target);
        call.Apply(index, false);
    }
}

}  // namespace veltrune
