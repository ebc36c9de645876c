/*
 * Plays the motions of a board piece and ties its effects, sounds and game callbacks to them. Init
 * binds the marker, the soul number and the standing event actions that the other methods rely on.
 * A play method starts an animator state through the base class, and the animator's events come
 * back by name to run the action registered for them. The end events of the break and the return
 * both destroy the piece.
 */
#include "fx/model/fbx_ally_koma_controller.h"

#include "engine/draw/renderer.h"
#include "engine/scene/template_registry.h"
#include "framework/enum_extensions.h"
#include "framework/game_utils.h"
#include "framework/rendering.h"
#include "fx/model/fbx_manager.h"
#include "fx/model/fbx_preparation_controller.h"
#include "fx/model/fbx_value_controllers.h"
#include "fx/model/status_number.h"
#include "fx/particle/particle_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr float kCollectEffectHeight = 1.5f;
constexpr float kRudReturnDelay = 1.0f;

// NameInTable looks these up by the number of the KomaState value, so the order must follow the
// enum: kDamage is 4 and gives "damage".
constexpr std::string_view kStateNames[] = {
    "Idle",          "Summons", "Attack",         "AttackEnemy",         "damage",
    "Break",         "Return",  "KomaInvocation", "KomaInvocationCombo", "KomaInvocationBrum",
    "SlipInvocation"};

constexpr std::string_view kEventNames[] = {"Preparation",
                                            "AttackEnd",
                                            "Attack",
                                            "AttackMoveStart",
                                            "AttackMoveReverse",
                                            "BreakEnd",
                                            "ReturnEnd",
                                            "CreateCollectCard",
                                            "KomaInvocationEnd",
                                            "KomaInvocationEndUseMotion",
                                            "SummonEnd",
                                            "SupportMotionEnd"};

std::string_view FramePath(CardRare rarity) {
    return rarity == CardRare::kR ? "Controller/Koma/Rainbow" : "Controller/Koma/Frame";
}

Ref<ParticleBase> CreateParticle(const std::string& name, const Vec3& position) {
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name);
    particle->SetPosition(position);
    return particle;
}

}  // namespace

VELTRUNE_COMPONENT(FBXAllyKomaController);

std::string FBXAllyKomaController::GetStateName(StateName state) const { return NameInTable(kStateNames, state); }

std::string FBXAllyKomaController::GetEventName(EventName eventName) const {
    return NameInTable(kEventNames, eventName);
}

bool FBXAllyKomaController::Init() {
    if (!FBXControllerBase::Init()) return false;
    _stateController->SetDefaultSortingLayerKind(SortingLayerKind::kIngameParticleLayer);
    _preparationController = GetChildren<FBXPreparationController>("Preparation");
    // Reads _isPreparation when the event fires, not now, so a marker that was ended before that
    // moment is not played again. The preparation callback runs either way.
    AddEventCallback(EventName::kPreparation, [this] {
        if (_isPreparation) _preparationController->PlayApp();
        Call(_preparationCallback);
    });
    // PlayReturn registers nothing for this event and relies on this action to remove the piece.
    AddEventCallback(EventName::kReturnEnd, [this] { DestroySceneObject(); });
    _soulStatusController = GetChildren<StatusNumber>("Controller/Soul");
    PlayModelChange();
    return true;
}

void FBXAllyKomaController::SetPreparation() {
    // The flag starts as true, so on a new piece this returns at once and the marker is played by
    // the Preparation event instead. The lines below are reached only after PreparationEnd has
    // cleared the flag.
    if (std::exchange(_isPreparation, true)) return;
    _preparationController->SetActive(true);
    _preparationController->PlayApp();
}

void FBXAllyKomaController::PreparationEnd(bool animation) {
    if (!std::exchange(_isPreparation, false)) return;
    // The animated end leaves the marker object active, while the other end switches it off. That
    // is why SetPreparation activates it again before playing.
    if (animation) return _preparationController->PlayExtinction();
    _preparationController->SetActive(false);
}

// Play is not forced here, so a call while the summon motion is running adds another particle
// without restarting the motion.
void FBXAllyKomaController::PlaySummonWith(const std::string& particleName) {
    Play(StateName::kSummon);
    CreateParticle(particleName, GetPosition());
}

void FBXAllyKomaController::PlaySummon(CardRare rare) { PlaySummonWith(CardMaster::GetSummonParticleName(rare)); }

void FBXAllyKomaController::PlayHandSummon(CardClass /*cardClass*/) { PlaySummonWith("Battle/Effect/Common/SummonH"); }

void FBXAllyKomaController::PlayDeckSummon(CardClass cardClass) {
    PlaySummonWith(cardClass == CardClass::kRud ? "Battle/Effect/Rud/DeckSummons" : "Battle/Effect/Common/SummonDeck");
}

void FBXAllyKomaController::PlaySummonSupport(CardClass /*cardClass*/) {
    PlaySummonWith("Battle/Effect/Rud/CallFellow");
}

void FBXAllyKomaController::PlayTrashSummon() { PlaySummonWith("Battle/Effect/Common/SummonGrave"); }

void FBXAllyKomaController::PlaySummonFromString(const std::string& stateName) { _animator->Play(stateName); }

void FBXAllyKomaController::PlayAttack(ObjectAction callback, bool enemyFlg, bool slashFlg) {
    // Clears the four actions before calling back, so that an attack started by the callback keeps
    // what it registers. With an empty callback it returns first, and the actions stay registered.
    const Action finish = [this, callback = std::move(callback)] {
        if (!callback) return;
        for (const EventName event :
             {EventName::kAttack, EventName::kAttackEnd, EventName::kAttackMoveStart, EventName::kAttackMoveReverse}) {
            RemoveEventCallback(event);
        }
        callback(GetSceneObject());
    };
    if (slashFlg) return finish();
    Play(enemyFlg ? StateName::kAttackEnemy : StateName::kAttack);
    AddEventCallback(EventName::kAttackEnd, finish);
}

void FBXAllyKomaController::PlayDamageBasic(int damage, PlayerCamp playerCamp, bool withEffect) {
    const auto number = FBXManager::Instance().CreateTemplate<FBXDamageValueController>("DamageValue");
    number->PlayDamage(damage);
    number->SetPosition(GetPosition() - Vec3(0, 0, 1));
    number->SetSortingLayerAllChildren(SortingLayerKind::kIngameParticleLayer);
    number->SetSortingOrderAllChildren(LayerUtils::kS);

    // Not forced: a second hit during this motion adds its own number and sound but lets the
    // motion run on.
    Play(StateName::kDamage);
    if (withEffect) CreateParticle("Battle/Koma/Common/Hit", GetPosition());
    SoundManager::SoundEffectPlay(playerCamp == PlayerCamp::kEnemy ? SoundEffectDefine::kGiveDamage
                                                                   : SoundEffectDefine::kRecieveDamage);
}

void FBXAllyKomaController::PlayBreak(Action callback) {
    Play(StateName::kBreak);
    AddEventCallback(EventName::kBreakEnd, [this, callback = std::move(callback)] {
        DestroySceneObject();
        Call(callback);
    });
}

void FBXAllyKomaController::PlayReturn(Action callback) {
    Play(StateName::kReturn);
    AddEventCallback(EventName::kCreateCollectCard, std::move(callback));
}

// The order of the tests matters: a put character gets the bounce effect even if its class is
// kRud, and returns at once. Only the kRud effect holds PlayReturn back, by kRudReturnDelay. With
// noEffect both tests fail and the return starts directly.
void FBXAllyKomaController::PlayCollect(Action callback, CardClass characterClass, bool isPutCharacter, bool noEffect) {
    // Keeps the piece's x and z but fixes the height, so a piece at (2, 0, 3) gets its effect at
    // (2, 1.5, 3).
    const Vec3 above(GetPosition().x, kCollectEffectHeight, GetPosition().z);
    if (!noEffect && isPutCharacter) {
        CreateParticle("Battle/Effect/Common/BounceSummon", above);
    } else if (!noEffect && characterClass == CardClass::kRud) {
        const Ref<ParticleBase> particle = CreateParticle("Battle/Effect/Rud/Return", above);
        particle->DelayMethod(Bind(&FBXAllyKomaController::PlayReturn, callback), kRudReturnDelay);
        return;
    }
    PlayReturn(std::move(callback));
}

void FBXAllyKomaController::PlayInvocation(Action callback, bool useMotion, Invocations invocation) {
    // The cast holds because each Invocations value is defined from its KomaState: kCombo is 8 in
    // both and plays "KomaInvocationCombo". It is forced, so a repeated invocation starts over.
    Play(static_cast<StateName>(invocation), true);
    if (!callback) return;
    const EventName end = useMotion ? EventName::kKomaInvocationEndUseMotion : EventName::kKomaInvocationEnd;
    AddEventCallback(end, [this, end, callback = std::move(callback)] {
        // First, or an invocation that the callback starts would lose its own callback.
        RemoveEventCallback(end);
        callback();
    });
}

void FBXAllyKomaController::ReplaceTexture(const CardMasterValue::Ptr& cardMaster) {
    RendererExtension::ReplaceMainTexture(*GetChildren<Renderer>("Controller/Koma/Chara"),
                                          cardMaster->GetKomaTexturePath());
}

void FBXAllyKomaController::SetSoul(int baseSoul, int soulDamage, int soulBuff) {
    _soulStatusController->Set(baseSoul, soulDamage, soulBuff, false);
}

void FBXAllyKomaController::PlayModelChange() { _soulStatusController->Init(StatusNumber::ColorFormat::kDefault); }

void FBXAllyKomaController::PlayModelChange(CardRare nowRarity, CardRare changeToRarity) {
    const std::string name = EnumExtensions::ToNameString(changeToRarity);
    // The frame of kR is a different child from that of the other rarities, so a change to or from
    // it needs another object. Between the others the object stays and only its material is
    // exchanged.
    if (nowRarity == CardRare::kR || changeToRarity == CardRare::kR) {
        TakeFrame(name, nowRarity, changeToRarity);
    } else if (const Ref<Renderer> frame = GetObject().Find<Renderer>(FramePath(nowRarity))) {
        frame->GetMaterial() = GameUtils::LoadMaterial("FBX/koma/Texture/Materials/" + name).value();
    }
    PlayModelChange();
}

// Builds a whole piece of the new rarity to take its frame. The old frame supplies the parent and
// layer, so it is destroyed after they are read, and the new frame must leave the donor before the
// donor goes. If either frame is missing, the old one stays and the donor is still removed.
void FBXAllyKomaController::TakeFrame(const std::string& rarityName, CardRare nowRarity, CardRare changeToRarity) {
    const auto donor =
        FBXManager::Instance().CreateTemplate<FBXAllyKomaController>("Koma/" + rarityName, Vec3(0, 0, 50));
    const SceneObject current = FindChild(FramePath(nowRarity));
    const SceneObject next = donor->FindChild(FramePath(changeToRarity));
    if (current && next) {
        next.SetParent(current->Parent());
        next.SetLayerAllChildren(*current);
        current.DestroySceneObject();
    }
    donor->DestroySceneObject();
}

}  // namespace veltrune
