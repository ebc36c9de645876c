/*
 * Plays the effects made for particular abilities, on field slots and on hand cards. Two maps,
 * filled in the constructors, lead from an id to an effect object, and PlayOrApply either hands
 * the call to that object or, for an unlisted id, applies the ability at once. The effects create
 * their particles and return straight away; what has to happen later is scheduled with DelayMethod
 * and carries its own copy of the call. The effect objects hold no state of a running play, so one
 * object can serve several ids.
 */
#include "fx/ability/character_effects.h"

#include <algorithm>

#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/log/battle_log_manager.h"
#include "data/master/card_master.h"
#include "data/master/character_master.h"
#include "fx/ability/effect_staging.h"

namespace veltrune {
namespace {

using namespace EffectStaging;

// Shared by the slot effect and the hand card effect below, as is the duration, so a change here
// alters both.
constexpr const char* kPellixParticle = "Rud/Character/21000";
constexpr float kPellixDuration = 0.8f;

// Replaces the slot's height instead of adding to it: a slot at (3, 0.2, 4) gives (3, 1.5, 4).
Vec3 Over(const Ref<FieldController>& slot) { return AtHeight(slot->GetPosition(), kOverUnit); }

Vec3 OverSource(const SlotEffectCall& call) {
    return AtHeight(SourcePosition(call.playerCamp, call.supportFieldIndex), kOverUnit);
}

/// Acts on its own slot, whatever the targets are.
class SupportEffectCharacterDadedaza : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override {
        // Without a slot of its own there is nothing to act on, so the ability is not applied, but
        // the callback still has to run for the caller to go on.
        if (call.supportFieldIndex < 0) return Call(call.callback);
        // The call is const, so a copy gets the new target range; ApplyAll on the copy then
        // reaches this one slot.
        SlotEffectCall onItself = call;
        onItself.targetRange = {Field::GetFieldControllerFromFieldIndex(call.supportFieldIndex)};
        // The outer AtHeight overwrites the height from OverSource, so the particle lies at height
        // 0 and takes just x and z from the source.
        const Ref<ParticleBase> particle = CreateAt("Sev/Character/11000", AtHeight(OverSource(call), 0));
        particle->SetLayerAllChildren(LayerKind::kDefault2);
        particle->DelayMethod([onItself] { onItself.ApplyAll(true); }, kEffectDuration);
    }

private:
    static constexpr float kEffectDuration = 2.5f;
};

class SupportEffectCharacterPellix : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override {
        // Each target gets its own particle and its own timer. All timers start together, so with
        // three targets all three are applied after 0.8 seconds, not after 2.4.
        for (size_t index = 0; index < call.targetRange.size(); ++index) {
            CreateAt(kPellixParticle, Over(call.targetRange[index]))
                ->DelayMethod([call, index] { call.Apply(index, true); }, kPellixDuration);
        }
    }
};

class SupportCardEffectCharacterPellix : public SupportCardEffectBase {
public:
    void PlayEffect(const CardEffectCall& call) const override {
        for (size_t index = 0; index < call.targetRange.size(); ++index) {
            // The card is the parent, so the particle sits at the card's origin and moves along
            // with it.
            const Ref<ParticleBase> particle = Create(kPellixParticle, Vec3(0), call.targetRange[index]->GetObject());
            // Makes the particle take on the scale of its parents, so that its size follows the
            // card's.
            particle->SetScalingMode(ParticleSystem::ScalingMode::kHierarchy);
            particle->DelayMethod([call, index] { call.Apply(index, true); }, kPellixDuration);
        }
    }
};

/// Sends the targets back to their owners' hands itself, in place of applying the ability.
class VavirezEzaderArevirodiRad : public SupportEffectBase {
public:
    // Runs in a chain: log, particle, return to hand after 1.8 seconds, closing particle, callback
    // 3 seconds later. The callback therefore comes no sooner than 4.8 seconds after the start, or
    // after 3 when no slot qualifies.
    void PlayEffect(const SlotEffectCall& call) const override {
        SlotEffectCall::Targets slots = call.targetRange;
        // Works on a copy, and before the loop, because LogTarget dereferences the character of
        // each slot that is left.
        std::erase_if(slots, [](const Ref<FieldController>& slot) { return !slot->IsSummon(); });
        if (slots.empty()) return Finish(call);
        for (const Ref<FieldController>& slot : slots) {
            // Logged before the delay, while the unit still stands on the slot and its card id and
            // soul can be read.
            LogTarget(*slot);
            // Just the last slot carries the finish, the others an empty action. With three slots
            // the closing particle and the callback thus come once and not three times.
            const Action onInHand = slot == slots.back() ? Action([call] { Finish(call); }) : nullptr;
            CreateAt("Rud/Return000", Over(slot))
                ->DelayMethod([slot, onInHand] { ReturnToHand(slot, onInHand); }, kCollectDelay);
        }
    }

private:
    static constexpr float kCollectDelay = 1.8f;
    static constexpr float kFinishDuration = 3;

    static void LogTarget(const FieldController& slot) {
        const FieldCharacterController& unit = *slot.GetFieldCharacter();
        BattleLogManager::Instance().SetTmpLogToCard(slot.GetPlayerCamp(), unit.GetCardId(), unit.GetNowSoul(), 0,
                                                     false, false, -1);
    }

    // Two steps that each report back: CollectCharacter passes on the card id, with which the
    // master entry is looked up, and onInHand runs once FieldToHandForMultiple reports the card.
    // The slot is held by value, as both callbacks may run after this method has returned.
    static void ReturnToHand(Ref<FieldController> slot, const Action& onInHand) {
        const auto onCollected = [slot, onInHand](uint32_t cardId) {
            PlayerData::GetPlayerData(slot->GetPlayerCamp())
                ->FieldToHandForMultiple(CardMaster::Instance().GetValueFromPrimaryKey(cardId), *slot,
                                         [onInHand](const auto& /*card*/) { Call(onInHand); });
        };
        slot->CollectCharacter(onCollected, false, true);
    }

    // The callback hangs on the closing particle, so whoever waits for the ability goes on only
    // when its 3 seconds are over.
    static void Finish(const SlotEffectCall& call) {
        CreateAt("Rud/Character/21006", OverSource(call))->DelayMethod(call.callback, kFinishDuration);
    }
};

/// Throws something at every target at once.
class SupportEffectCharacterVero : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override {
        for (size_t index = 0; index < call.targetRange.size(); ++index) {
            const Ref<ParticleBase> thrown = PlayThrow(OverSource(call), Over(call.targetRange[index]));
            // Holds on to the thrown particle and reads its position at the time of impact, so the
            // impact appears where the throw has actually ended.
            const auto onImpact = [call, index, thrown] {
                PlayImpact(thrown->GetPosition());
                call.Apply(index, true);
            };
            thrown->DelayMethod(onImpact, kThrowDuration);
        }
    }

private:
    // Sets both the flight time and the delay of the impact; the two must stay equal, or the
    // target would be struck before or after the arrival.
    static constexpr float kThrowDuration = 1;

    static Ref<ParticleBase> PlayThrow(const Vec3& sourcePos, const Vec3& destPos) {
        const Ref<ParticleBase> thrown = CreateAt("Gesh/Character/41000Throw", sourcePos);
        thrown->MoveTo(destPos, kThrowDuration, Ease::kInOutCubic);
        return thrown;
    }

    static void PlayImpact(const Vec3& position) { CreateAt("Gesh/Character/41000Impact", position); }
};

/// Sets the other side ablaze.
class SupportEffectCharacterBahamut : public SupportEffectBase {
public:
    void PlayEffect(const SlotEffectCall& call) const override {
        // One particle covers the whole side. The opponent lies towards positive z, so the
        // player's ability burns at z 7 and the opponent's at z -7. Nothing is delayed: the
        // targets are applied in the same call.
        Create("Gesh/Character/41006", {0, kOverUnit, call.playerCamp == PlayerCamp::kMy ? kReach : -kReach});
        call.ApplyAll(true);
    }

private:
    static constexpr float kReach = 7;
};

// Serves both maps, since slot calls and card calls each offer ApplyAll and match the PlayEffect
// of their effects. An id without an entry is no error; its ability takes hold without a staging
// of its own.
template <class Effects, class EffectCall>
void PlayOrApply(const Effects& effects, uint32_t id, const EffectCall& call) {
    const auto found = effects.find(id);
    if (found == effects.end()) return call.ApplyAll(false);
    found->second->PlayEffect(call);
}

}  // namespace

// Ids listed together share one object: 410002 and 410003 lead to the same instance.
SupportEffectCharacterUnique::SupportEffectCharacterUnique() {
    AddEffectClass(std::make_shared<SupportEffectCharacterDadedaza>(), {110001});
    AddEffectClass(std::make_shared<SupportEffectCharacterPellix>(), {20210001});
    AddEffectClass(std::make_shared<VavirezEzaderArevirodiRad>(), {210061, 20210061});
    AddEffectClass(std::make_shared<SupportEffectCharacterVero>(), {410002, 410003});
    AddEffectClass(std::make_shared<SupportEffectCharacterBahamut>(), {410061, 910001});
}

void SupportEffectCharacterUnique::AddEffectClass(const std::shared_ptr<const SupportEffectBase>& effectClass,
                                                  std::initializer_list<uint32_t> supportIds) {
    // emplace keeps an existing entry, so if an id is registered twice the first effect stays.
    for (const uint32_t supportId : supportIds) _characterEffectList.emplace(supportId, effectClass);
}

void SupportEffectCharacterUnique::PlayEffect(const SlotEffectCall& call) const {
    PlayOrApply(_characterEffectList, call.supportData->_supportId, call);
}

// The keys here are character ids, not the ability ids that the slot effects use; both ids lead to
// one object.
SupportCardEffectCharacterUnique::SupportCardEffectCharacterUnique() {
    const auto pellix = std::make_shared<SupportCardEffectCharacterPellix>();
    _characterEffectList = {{21000, pellix}, {2021000, pellix}};
}

uint32_t SupportCardEffectCharacterUnique::GetCharacterFromSupportId(uint32_t supportId) {
    // Walks the table from the start on every call, so the order of the table decides when several
    // characters share an ability.
    for (const CharacterMasterValue::Ptr& character : CharacterMaster::Instance().GetValueToList()) {
        if (std::ranges::count(character->GetSupportIds(), supportId) > 0) return character->_characterId;
    }
    // No effect is registered under 0, so PlayOrApply then applies the ability directly.
    return 0;
}

void SupportCardEffectCharacterUnique::PlayEffect(const CardEffectCall& call) const {
    PlayOrApply(_characterEffectList, GetCharacterFromSupportId(call.supportData->_supportId), call);
}

}  // namespace veltrune
