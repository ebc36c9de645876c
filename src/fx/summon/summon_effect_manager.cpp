/*
 * Plays the special particles and entrances of certain cards when they are summoned. The manager
 * keeps two tables keyed by contents id, one of effects shown at a slot and one of animations that
 * move or pose the unit itself. Each entry is a stateless or constant strategy object that gets
 * the slot or unit along with a callback, and decides when the summon goes on: at once, after a
 * delay, on an animation event or when the particle ends.
 */
#include "fx/summon/summon_effect_manager.h"

#include <string>

#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

Ref<ParticleBase> CreateParticle(const std::string& name) { return ParticleManager::Instance().CreateTemplate(name); }

/// At its own height over the slot, in front of the board's effects.
Ref<ParticleBase> CreateOverSlot(const std::string& name, const FieldController& field) {
    const Ref<ParticleBase> particle = CreateParticle(name);
    // Only x and z come from the slot; the height is the one the template was authored with.
    particle->SetPosition(field.GetPosition().x, particle->GetPosition().y, field.GetPosition().z);
    particle->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return particle;
}

// Both parameters are taken by value, since the coroutine outlives the call that starts it and
// references could dangle.
Routine AfterFrames(int frames, Action step) {
    co_await Frames(frames);
    step();
}

// One class for cards that differ only in particle, delay and placement; kGenericEffects supplies
// the values.
class SummonEffectGeneric : public SummonEffectBase {
public:
    SummonEffectGeneric(std::string particleTemplateName, float playDelaySec, bool canAdjustPosition)
        : _particleTemplateName(std::move(particleTemplateName)),
          _playDelaySec(playDelaySec),
          _canAdjustPosition(canAdjustPosition) {}

    void PlayEffect(const CardMasterValue::Ptr&, Ref<FieldController> field, Action callback) const override {
        const Ref<ParticleBase> particle = CreateParticle(_particleTemplateName);
        // Uses a fixed height instead of the template's, unlike CreateOverSlot. Without the
        // adjustment the particle stays where its template puts it.
        if (_canAdjustPosition) particle->SetPosition(field->GetPosition().x, kHeight, field->GetPosition().z);
        particle->DelayMethod(std::move(callback), _playDelaySec);
    }

private:
    static constexpr float kHeight = 5;

    std::string _particleTemplateName;
    float _playDelaySec;
    bool _canAdjustPosition;
};

// Does not wait for its particle: the callback runs in the same call.
class SummonEffectZadu : public SummonEffectBase {
public:
    void PlayEffect(const CardMasterValue::Ptr&, Ref<FieldController> field, Action callback) const override {
        CreateOverSlot("Battle/Effect/Sev/Character/11001", *field);
        Call(callback);
    }
};

class SummonEffectRaz : public SummonEffectBase {
public:
    void PlayEffect(const CardMasterValue::Ptr&, Ref<FieldController> field, Action callback) const override {
        // The callback waits for an animation event with the text "Summon". The template has to
        // send it, or the summon does not go on; a second such event finds the entry gone and does
        // nothing.
        CreateOverSlot("Battle/Effect/Rud/Character/21028", *field)->AddEventCallback("Summon", std::move(callback));
    }
};

class SummonAnimationAncientDragon : public ISummonAnimation {
public:
    void PlaySummonAnimation(Ref<FieldCharacterController> character, Action onFinish) const override {
        // No callback is passed here, because the finish is timed by the particle's delay below,
        // 1.5 seconds.
        character->PlaySummon("11022", nullptr);
        const Ref<ParticleBase> particle = CreateParticle("Battle/Effect/Neutral/Character/91000");
        particle->DelayMethod(std::move(onFinish), kDuration);
        particle->SetPosition(character->GetPosition());
    }

private:
    static constexpr float kDuration = 1.5f;
};

/// The unit waits out of sight until the lightning strikes.
class SummonAnimationSaintLiger : public ISummonAnimation {
public:
    void PlaySummonAnimation(Ref<FieldCharacterController> character, Action onFinish) const override {
        // Read before the unit is moved away, as both the particle and the later return need the
        // real place.
        const Vec3 place = character->GetPosition();
        character->SetPosition(0, 9999, 0);

        const Ref<ParticleBase> particle = CreateParticle("Battle/Effect/Neutral/Character/91010");
        // Keeps the particle from removing itself while it is held back for two frames.
        particle->SetAutoDestroy(false);
        // The animator is paused too, so that "OnSummon" cannot fire before playback begins.
        particle->Pause(true);
        // Runs when the systems have all stopped. Auto-destroy has to be on again by then, or this
        // would be repeated in every following frame.
        particle->SetPlayEndCallback(std::move(onFinish));
        particle->AddEventCallback("OnSummon", character->Bind([character, place] {
            // Position first, so that AfterSummon finds the unit on its slot.
            character->SetPosition(place);
            character->AfterSummon();
        }));
        particle->SetPosition(place);
        character->StartRoutine(AfterFrames(2, [particle] {
            particle->SetAutoDestroy(true);
            particle->Play(true);
        }));
    }
};

/// The unit swims in from below the screen, inside a bubble.
class SummonAnimationLegendWhale : public ISummonAnimation {
public:
    void PlaySummonAnimation(Ref<FieldCharacterController> character, Action onFinish) const override {
        // The empty action leaves the finish to Swim, which calls onFinish itself.
        character->PlaySummon(Action());
        // The first bubble stays where its template puts it; the big one is a child of the unit, 3
        // above it, and so travels along. This list is valid only until the method returns, which
        // is why Swim takes a vector of its own.
        const auto bubbles = {
            CreateParticle("Battle/Effect/Neutral/Character/91011Bubble"),
            ParticleManager::Instance().CreateTemplate("Battle/Effect/Neutral/Character/91011BigBubble", Vec3(0, 3, 0),
                                                       character->GetObject())};
        for (const Ref<ParticleBase>& bubble : bubbles) {
            bubble->SetAutoDestroy(false);
            // Only the systems are held; any animator runs on, and Play(false) below matches this.
            bubble->Pause(false);
        }
        character->StartRoutine(Swim(character, bubbles, std::move(onFinish)));
    }

private:
    static constexpr float kStartZ = -31;
    static constexpr float kSwimTime = 1.7f;
    static constexpr float kDuration = 1.8f;

    // Static and with all parameters by value, so the coroutine depends neither on this object nor
    // on the caller's locals.
    static Routine Swim(Ref<FieldCharacterController> character, std::vector<Ref<ParticleBase>> bubbles,
                        Action onFinish) {
        // The goal has to be saved before the next line changes z.
        const Vec3 place = character->GetPosition();
        character->SetPositionZ(kStartZ);
        co_await Frames(3);
        for (const Ref<ParticleBase>& bubble : bubbles) {
            // Turned back on together with playback, so each bubble cleans itself up at its end.
            bubble->SetAutoDestroy(true);
            bubble->Play(false);
        }
        character->MoveTo(place, kSwimTime, Ease::kLinear);
        // The wait starts along with the move, so 1.8 seconds against 1.7 let the unit rest for
        // 0.1 second before the finish.
        co_await Seconds(kDuration);
        Call(onFinish);
    }
};

struct GenericEffect {
    uint32_t contentsId;
    const char* particle;
    float delay;
    // Defaults to true, so a row names it only to stay off the slot, as 41007 does.
    bool isOnSlot = true;
};

constexpr GenericEffect kGenericEffects[] = {
    {31000, "Battle/Effect/Lume/Character/31000", 0},           {31002, "Battle/Effect/Lume/Character/31002", 0.9f},
    {31016, "Battle/Effect/Lume/Character/31016", 0.8f},        {41004, "Battle/Effect/Gesh/Character/41004", 0.9f},
    {41007, "Battle/Effect/Gesh/Character/41007", 1.0f, false}, {51007, "Battle/Effect/Brum/Character/51007", 0.4f},
    {51020, "Battle/Effect/Brum/Character/51020", 0.6f},
};

}  // namespace

SummonEffectManager::SummonEffectManager() {
    _effectList[11001] = std::make_unique<SummonEffectZadu>();
    _effectList[21028] = std::make_unique<SummonEffectRaz>();
    for (const GenericEffect& row : kGenericEffects) {
        // Assigning replaces an earlier entry with the same id, so a row for 11001 or 21028 would
        // displace its special class.
        _effectList[row.contentsId] = std::make_unique<SummonEffectGeneric>(row.particle, row.delay, row.isOnSlot);
    }
    _animations[91000] = std::make_unique<SummonAnimationAncientDragon>();
    _animations[91010] = std::make_unique<SummonAnimationSaintLiger>();
    _animations[91011] = std::make_unique<SummonAnimationLegendWhale>();
}

void SummonEffectManager::PlayEffect(const CardMasterValue::Ptr& cardMaster, Ref<FieldController> field,
                                     Action callback) const {
    // A card without an effect returns here and the callback is not called, so a caller that waits
    // for it has to ask IsSummonEffect first. The lookup below throws on a missing id and relies
    // on this check.
    if (!IsSummonEffect(cardMaster)) return;
    _effectList.at(cardMaster->_contentsId)->PlayEffect(cardMaster, field, std::move(callback));
}

void SummonEffectManager::PlayAnimation(Ref<FieldCharacterController> character, Action onFinish) const {
    const CardMasterValue::Ptr card = CardMaster::Instance().GetValueFromPrimaryKey(character->GetCardId());
    // As in PlayEffect, onFinish is not called for a card without an animation.
    if (!HasAnimation(card)) return;
    _animations.at(card->_contentsId)->PlaySummonAnimation(character, [character, onFinish = std::move(onFinish)] {
        // The unit may be gone by the time the animation ends; then the voice is skipped, but
        // onFinish still runs so that the caller can go on.
        if (character) character->PlaySummonVoice();
        Call(onFinish);
    });
}

}  // namespace veltrune
