/*
 * Runs one unit on the board by pairing its rule state in `_model` with its piece in `_view`. A
 * unit is usable once Init or CreateFromSnapshot has given it a model and InitCommon has fetched
 * the piece. Rule changes go into the model first, and the soul number and support icons are then
 * redrawn from it. Longer effects pass their continuation to an event of the piece or of a
 * particle, so the model can be ahead of what is shown. Becoming another card replaces the whole
 * model, and a dying unit hands its running effects to another parent.
 */
#include "battle/model/field_character_controller.h"

#include <algorithm>
#include <utility>

#include "battle/events/support/player_support_collection.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_snapshots.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/ui/log/battle_log_manager.h"
#include "data/master/support_rule_masters.h"
#include "engine/base/log.h"
#include "engine/scene/collider.h"
#include "framework/enum_extensions.h"
#include "fx/model/fbx_manager.h"
#include "fx/model/fbx_value_controllers.h"
#include "fx/particle/particle_manager.h"
#include "fx/summon/summon_motion_manager.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {
namespace {

using PieceEvent = FBXAllyKomaController::EventName;

constexpr float kAssignedSoulDelay = 0.6f;
constexpr float kDignityDelay = 0.5f;

// Looks one level deep: the supports that `support` appends are compared, but not those they
// append in turn. An id of 0 means that nothing is appended.
bool Appends(const SupportMasterValue& support, uint32_t supportId) {
    if (support._appendCardEffectsId == 0) return false;
    for (const auto& [sequenceNo, effect] :
         AppendCardEffectsMaster::Instance().GetValueFromPrimaryKey(support._appendCardEffectsId)) {
        if (effect->_supportId == supportId) return true;
    }
    return false;
}

}  // namespace

Ref<FieldCharacterController> FieldCharacterController::Create(CardMasterValue::Ptr cardMaster, PlayerCamp playerCamp,
                                                               int fieldIndex, bool isCombo, bool isPlayVoice) {
    // The piece is made from the card before the pointer is moved into the model below; after that
    // move `cardMaster` must not be used.
    const Ref<FieldCharacterController> unit = Create(*cardMaster);
    // The flag outlives the summon: SwapModel plays the voice of the new card through the same
    // check.
    unit->_voicePlayFlg = isPlayVoice;
    unit->Init(FieldCharacterModel(std::move(cardMaster), fieldIndex, playerCamp, isCombo));
    return unit;
}

// Gives a unit without a model. Both callers must set one before anything that goes through
// GetModel() is called.
Ref<FieldCharacterController> FieldCharacterController::Create(const CardMasterValue& cardMaster) {
    const Ref<FBXAllyKomaController> piece = FBXManager::Instance().CreateTemplate<FBXAllyKomaController>(
        "Koma/" + EnumExtensions::ToNameString(cardMaster.GetRarity()));
    // IsFieldCharacterController recognises a unit by this name, so the two must agree.
    piece->GetObject().SetName(kObjectName);
    return piece->GetObject().GetOrAddComponent<FieldCharacterController>();
}

Ref<FieldCharacterController> FieldCharacterController::CreateFromSnapshot(
    const FieldCharacterControllerSnapshot& snapshot) {
    const CardMasterValue::Ptr card = CardMaster::Instance().GetValueFromPrimaryKey(snapshot._model._cardId);
    const Ref<FieldCharacterController> unit = Create(*card);
    // The recorded supports already hold the owner's standing ones.
    unit->_model.emplace(card, snapshot._model);
    unit->InitCommon();
    return unit;
}

// A ray hits the piece's "Controller" child, not the unit's own object, so the unit is identified
// by the name of the parent.
bool FieldCharacterController::IsFieldCharacterController(const RaycastHit& hit) {
    const Ref<Object> parent = hit.object->Parent();
    return hit.object->Name() == "Controller" && parent && parent->Name() == kObjectName;
}

// The model must be in place first, since the camp is asked for next. The owner's standing
// supports are accepted before InitCommon, so that the first soul number drawn already includes
// them.
void FieldCharacterController::Init(FieldCharacterModel model) {
    _model = std::move(model);
    PlayerData::GetPlayerData(GetPlayerCamp())->GetSupportCollection().Accept(GetModel());
    InitCommon();
}

// Also runs when a unit becomes another card, which is why icons left from the former model are
// cleared here.
void FieldCharacterController::InitCommon() {
    _view = GetComponent<FBXAllyKomaController>();
    _effects.Icons().DestroyAll();
    _view->ReplaceTexture(GetCardMaster());
    SetSoulView();
    InitLook();
}

// Completes what CreateFromSnapshot leaves out: the preparation look, the support icons and the
// lasting effects. Nothing here changes the model.
void FieldCharacterController::InitFromSnapshotToView() {
    if (!GetModel().IsPreparation()) _view->PreparationEnd(true);
    SetSoulView();
    SupportEffectManagement();
    // The unit counts as a host if one of its own supports ends with the unit on its own slot: on
    // slot 5, a support whose end trigger is 5.
    const bool isBuffHost = std::ranges::any_of(GetModel().GetSupportList(), [this](const auto& support) {
        return support.GetSupportEndTriggerFieldIndex() == GetFieldIndex();
    });
    if (isBuffHost) PlayBuffHostEffect();
    if (IsSilence()) _effects.PlaySilence(GetObject());
}

void FieldCharacterController::MakeToSnapshot(FieldCharacterControllerSnapshot& snapshot) const {
    GetModel().MakeToSnapshot(snapshot._model);
}

int FieldCharacterController::CalculateSacrificeSoul() const {
    // With 3 soul and a bonus of 2 the unit is worth 5, but only 3 once silenced, because the
    // bonus belongs to the card's abilities.
    return GetNowSoul() + (IsSilence() ? 0 : GetCharacterData()->_sacrificeBonus);
}

bool FieldCharacterController::AvailableAttack() const {
    // A unit with sprint need not be idle, so it can attack while others are still in preparation.
    // The remaining conditions hold for it as well.
    return GetPlayerCamp() == BattleManager::Instance().GetNowPlayerCamp() && !IsBind() && GetNowSoul() > 0 &&
           GetModel().CheckAttackCount() && (IsIdle() || IsSprint());
}

bool FieldCharacterController::IsSelectableWithSupport() const {
    // Silence lifts a ban that comes from the card itself, but not one that the model reports.
    return GetModel().IsSelectableWithSupport() && (GetCharacterData()->_isSelectableWithSupport || IsSilence());
}

bool FieldCharacterController::IsSupportHaveCheck(uint32_t supportId) const {
    return std::ranges::any_of(GetModel().GetSupportList(), [supportId](const auto& support) {
        const SupportMasterValue& row = *support.GetSupportMasterValue();
        return row._supportId == supportId || Appends(row, supportId);
    });
}

// Arrival

void FieldCharacterController::PlaySummon(bool handSummon, bool deckSummon, bool handSupportSummon,
                                          bool isSummonedFromTrash, Action callback) {
    // The flags are tried in the order hand, deck, hand support, trash, and the first that is set
    // decides; with none set the unit counts as summoned by a support.
    PlaySummonVoice();
    if (IsSprint()) _view->PreparationEnd(false);
    _isDirtySupportEffectDisplay = true;

    const CardMasterValue& card = *GetCardMaster();
    if (handSummon && SummonMotionManager::Instance().HasMotion(card.GetTextureId())) {
        // A card with its own motion hands the continuation over to the motion manager, so no
        // piece event is awaited on this path.
        return SummonMotionManager::Instance().PlayMotion(card.GetTextureId(), _view, std::move(callback));
    }
    if (handSummon) {
        _view->PlaySummon(card.GetRarity());
    } else if (deckSummon) {
        _view->PlayDeckSummon(card.GetClass());
    } else if (handSupportSummon) {
        _view->PlayHandSummon(card.GetClass());
    } else if (isSummonedFromTrash) {
        _view->PlayTrashSummon();
    } else {
        _view->PlaySummonSupport(card.GetClass());
    }
    AwaitPieceEvent(PieceEvent::kSummonEnd, std::move(callback));
}

void FieldCharacterController::PlaySummon(Action onEndSummon) {
    // The action is added before the motion starts, so the end event cannot be missed. This form
    // plays no voice, unlike the one with the flags.
    AwaitPieceEvent(PieceEvent::kSummonEnd, std::move(onEndSummon));
    _view->Play(FBXAllyKomaController::StateName::kSummon, true);
    AfterSummon();
}

void FieldCharacterController::PlaySummon(const std::string& animationStateName, Action onEndSummon) {
    AwaitPieceEvent(PieceEvent::kSummonEnd, std::move(onEndSummon));
    _view->PlaySummonFromString(animationStateName);
    AfterSummon();
}

void FieldCharacterController::AfterSummon() {
    // A unit with sprint skips the wait that other units have until TurnStart or TurnEnd wakes
    // them.
    if (IsSprint()) AwakeCharacter();
    _isDirtySupportEffectDisplay = true;
}

// The piece keeps its actions, and a later motion may fire the same event: an event must not be ended twice.
void FieldCharacterController::AwaitPieceEvent(PieceEvent event, Action callback) {
    if (!callback) return;
    _view->AddEventCallback(event, Action([piece = _view, event, callback = std::move(callback)] {
                                // Removing the action may destroy this very closure along with its
                                // captures, so the continuation is copied to a local first and
                                // nothing captured is used after the removal.
                                const Action once = callback;
                                piece->RemoveEventCallback(event);
                                once();
                            }));
}

void FieldCharacterController::PlaySummonVoice() const {
    if (_voicePlayFlg) BattleSoundManager::PlayCardVoice(GetCardId(), CardVoiceDefine::kSummon, true);
}

void FieldCharacterController::AwakeCharacter() {
    // The piece follows only when the model reports that it woke, so calls from several places do
    // not each end the preparation.
    if (GetModel().Awake()) _view->PreparationEnd(true);
}

// Supports

void FieldCharacterController::AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                                          int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex,
                                          bool withEffect) {
    FieldCharacterModel& model = GetModel();
    // Silence is accepted before the support is added, so whatever it does to the supports already
    // present does not touch this one.
    if (support->_silence) {
        model.AcceptSilence();
        _effects.Icons().DestroyAll();
        StopBuffHostEffect();
    }
    // The assigned soul comes first, so the healing and damage of the same support work on the new
    // value.
    if (support->_assignSoul > 0) AssignSoul(support->_assignSoul);
    model.AddSupport(support, playerCamp, fieldCategoryCnt, supportEndCharacterFieldIndex,
                     supportEndEquipmentFieldIndex);

    // A support that multiplies by category scales its healing and its damage: a heal of 2 with a
    // count of 3 gives 6, and with a count of 0 there is no heal.
    const int times = support->IsMultiplyFieldCategory() ? fieldCategoryCnt : 1;
    if (const int heal = static_cast<int>(support->_heal * times); heal > 0) Heal(heal);
    // The support is already in the model at this point, so the damage is calculated with it in
    // force.
    const int damage = TakeSupportHarm(*support, times, playerCamp);

    // Asked after the support was added, so that a unit which has just been given sprint leaves
    // its preparation look at once.
    if (IsSprint()) _view->PreparationEnd(true);
    // A unit that gains the double attack after its first blow still has an attack left and is
    // woken for it. One in preparation has to wait as usual.
    if (IsDoubleAttack() && model.CheckAttackCount() && !model.IsPreparation()) model.ForceAwake();
    if (withEffect && support->IsDestruction()) MakeParticle("Battle/Effect/Common/HitL");
    SupportEffectManagement();
    if (support->_silence) _effects.PlaySilence(GetObject());
    if (withEffect && support->IsHaveDignity()) MakeParticle("Battle/Effect/Lume/DignityOperate");
    // Tests the support's own value and not the final damage, so a hit that came down to 0 still
    // shows its number.
    if (support->_damage != 0) PlayDamage(damage, false, withEffect);
    SetSoulView();
}

// Applies the damage and the destruction and returns the damage for display; AddSupport shows it
// later. A damage of 2 with `times` 3 goes into CalculateDamage as 6. With `times` 0 the model
// still gets a Damage(0), but neither the calculation nor the damage statistics run.
int FieldCharacterController::TakeSupportHarm(const SupportMasterValue& support, int times, PlayerCamp casterCamp) {
    int damage = static_cast<int>(support._damage * times);
    const bool isHit = damage > 0;
    if (isHit) damage = CalculateDamage(damage, true);
    if (support._damage != 0) Damage(isHit ? damage : 0);
    // Asked before the destruction marks the unit dead: a destruction whose damage kills as well counts two kills.
    const bool isKilledByDamage = isHit && IsDeath();
    if (support.IsDestruction()) GetModel().SetDestruction();

    // The statistics cover only what the local player does to the opponent, so harm to the
    // caster's own units is left out.
    if (casterCamp == PlayerCamp::kMy && GetPlayerCamp() == PlayerCamp::kEnemy) {
        BattleTotalityManager& statistics = BattleTotalityManager::Instance();
        if (isHit) statistics.AddGivenDamage(damage, false);
        if (isKilledByDamage) statistics.AddKillCount();
        if (support.IsDestruction()) statistics.AddKillCount();
    }
    return damage;
}

void FieldCharacterController::AssignSoul(int soul) {
    GetModel().AssignSoul(soul);
    // The old number stays until the effect has covered it.
    _canUpdateSoulView = false;
    MakeParticle("Battle/Effect/Common/Soul1");
    // Until this runs every SetSoulView call returns early, including the one at the end of
    // AddSupport. The redraw reads the soul as it is by then, so healing or damage from the same
    // support is included.
    Delay(kAssignedSoulDelay, [this] {
        _canUpdateSoulView = true;
        SetSoulView();
    });
}

void FieldCharacterController::AddSupportToModel(SupportMasterValue::Ptr support, PlayerCamp playerCamp,
                                                 int fieldCategoryCnt, int supportEndCharacterFieldIndex,
                                                 int supportEndEquipmentFieldIndex) {
    // Logged before `support` is moved into the model, after which the pointer may be empty.
    Log::Info("Add Support to Charcter master : {}, playerCamp : {}, end character : {}, end equipment : {}",
              support->_supportId, CampName(playerCamp), supportEndCharacterFieldIndex, supportEndEquipmentFieldIndex);
    // Unlike AddSupport, this applies no heal, harm or silence and redraws nothing; the caller has
    // to refresh the display itself.
    GetModel().AddSupport(std::move(support), playerCamp, fieldCategoryCnt, supportEndCharacterFieldIndex,
                          supportEndEquipmentFieldIndex);
}

void FieldCharacterController::BattleSupportEnd() {
    GetModel().BattleSupportEnd();
    RefreshView();
}

void FieldCharacterController::UseAttackRange() {
    GetModel().UseAttackRange();
    RefreshView();
}

// `fieldIndex` is the slot of the unit whose leaving ends the supports, not the slot of this unit.
// Soul and icons are redrawn because an ended support may have changed both.
void FieldCharacterController::SupportEndTriggerCharacterRemove(int fieldIndex) {
    GetModel().SupportEndTriggerCharacterRemove(fieldIndex);
    RefreshView();
}

void FieldCharacterController::SupportEndTriggerEquipmentRemove(int fieldIndex) {
    GetModel().SupportEndTriggerEquipmentRemove(fieldIndex);
    RefreshView();
}

void FieldCharacterController::TurnStart() {
    GetModel().TurnStart();
    RefreshView();
    // The side on turn is read from the battle manager at this moment, so calling this before or
    // after the turn passes decides which units wake.
    if (GetPlayerCamp() == BattleManager::Instance().GetNowPlayerCamp()) AwakeCharacter();
}

void FieldCharacterController::TurnEnd() {
    GetModel().TurnEnd();
    RefreshView();
    // The unit also wakes at the end of its side's turn, provided the battle manager still names
    // that side as the one on turn.
    if (GetPlayerCamp() == BattleManager::Instance().GetNowPlayerCamp()) AwakeCharacter();
}

void FieldCharacterController::PlayInvocation(Action callback, bool useMotion,
                                              FBXAllyKomaController::Invocations invocation) {
    _view->PlayInvocation(std::move(callback), useMotion, invocation);
}

void FieldCharacterController::PlaySupportMotion(Action callback) {
    _view->Play(static_cast<FBXAllyKomaController::StateName>(GetCharacterData()->GetSupportMotionStateName()), true);
    AwaitPieceEvent(PieceEvent::kSupportMotionEnd, std::move(callback));
}

// Soul

void FieldCharacterController::SetSoulView() {
    // AssignSoul holds the number back while its effect plays. A call in that time is dropped, not
    // queued, because the delayed redraw makes up for it.
    if (!_canUpdateSoulView) return;
    const FieldCharacterModel::SoulParameter soul = GetSoulParameter();
    _view->SetSoul(soul.baseSoul, soul.damage, soul.buff);
}

void FieldCharacterController::RefreshView() {
    SetSoulView();
    SupportEffectManagement();
}

// Display only: the damage must already be in the model, since the soul is redrawn from there and
// `damage` serves just for the number.
void FieldCharacterController::PlayDamage(int damage, bool isSlay, bool withEffect) {
    SetSoulView();
    _view->PlayDamageBasic(damage, GetPlayerCamp(), withEffect);
    if (isSlay) ParticleManager::Instance().CreateTemplate("Battle/Effect/Common/Slayer", GetChildren("Controller"));
}

// The number shows the amount asked for, whatever the model made of it. The soul is not redrawn
// here; AddSupport does that at its end.
void FieldCharacterController::Heal(int num) {
    GetModel().Heal(num);
    MakeParticle("Battle/Effect/Common/Heal");
    const auto number = FBXManager::Instance().CreateTemplate<FBXHealValueController>("HealValue");
    number->PlayHeal(num);
    number->SetPosition(GetPosition());
}

void FieldCharacterController::SlipDamage() {
    if (!GetModel().IsSlip()) return;
    const int damage = static_cast<int>(GetModel().SlipDamage());
    // The log takes the change in soul, so a slip damage of 3 is logged as -3 while the piece
    // shows 3.
    BattleLogManager::Instance().SetSlipDamageLog(*this, -damage);
    PlayDamage(damage, false, true);
}

void FieldCharacterController::ActivateDignity(Action callback) {
    // The model changes at once, but the soul number follows only when the invocation calls back,
    // and the continuation a further kDignityDelay later.
    GetModel().ActivateDignity();
    const auto onInvoked = [this, callback = std::move(callback)] {
        ParticleManager::Instance().CreateTemplate("Battle/Effect/Lume/DignityActuate", GetObject());
        Delay(kDignityDelay, [callback] { Call(callback); });
        SetSoulView();
    };
    PlayInvocation(Bind(onInvoked), true, FBXAllyKomaController::Invocations::kStd);
}

void FieldCharacterController::AddSacrificedSoul(int16_t soul) {
    GetModel().AddSacrificedSoul(soul);
    MakeParticle("Battle/Effect/Brum/FullUp");
    SetSoulView();
}

void FieldCharacterController::ChangeBaseSoul(int newBaseSoul) {
    GetModel().SetBaseSoul(newBaseSoul);
    SetSoulView();
}

// Equipment

void FieldCharacterController::AddEquipment(uint32_t cardId, bool isCombo, Action callback) {
    GetModel().AddEquipment(cardId, isCombo);
    PlayEquipmentChange("Battle/Effect/Sev/Equipment", "Emblem", std::move(callback));
}

void FieldCharacterController::BreakEquipment(int num, std::vector<FieldEquipmentModel>* brokeEquipments,
                                              Action onEndBreakParticle) {
    const std::vector<FieldEquipmentModel> broken = GetModel().BreakEquipment(num);
    // Filled before this returns and appended to what the list already holds, so one list can
    // gather the breaks of several units. The continuation comes later, with the particle.
    if (brokeEquipments) brokeEquipments->insert(brokeEquipments->end(), broken.begin(), broken.end());
    PlayEquipmentChange("Battle/Effect/Common/EquipmentBreak", "Break", std::move(onEndBreakParticle));
}

// The particle is not the unit's child: its event comes, and ends the rule event, even if the unit has gone.
void FieldCharacterController::PlayEquipmentChange(const char* particleName, const char* eventName, Action callback) {
    MakeParticle(particleName)->AddEventCallback(eventName, [unit = Ref(this), callback = std::move(callback)] {
        if (unit) unit->SupportEffectManagement();
        Call(callback);
        // The unit is checked again because the continuation may have removed it. The soul is
        // redrawn last to include what the continuation changed.
        if (unit) unit->SetSoulView();
    });
}

void FieldCharacterController::CollectEquipment(int num, std::function<void(const std::vector<uint32_t>&)> callback) {
    // The equipment leaves the model first, and the continuation gets its card ids before this
    // method returns; no particle is awaited.
    const std::vector<uint32_t> cardIds = GetModel().CollectEquipment(num);
    SupportEffectManagement();
    Call(std::move(callback), cardIds);
}

void FieldCharacterController::PlayCopyEquipmentFromField(Action callback) {
    MakeParticle("Battle/Effect/Sev/Replication")->AddEventCallback("CardStart", std::move(callback));
}

// Becoming another unit

void FieldCharacterController::Evolution(CardMasterValue::Ptr cardMaster, Action callback) {
    const auto swap = [this, cardMaster] {
        _view->PlayModelChange();
        SwapModel(cardMaster);
        // Set after SwapModel, which puts in a fresh model; a mark made earlier would be lost with
        // the old one.
        GetModel().SetEvolution();
    };
    BeginModelChange("Battle/Effect/Lume/Evolution", *cardMaster, std::move(callback))
        ->AddEventCallback("Evolution", Bind(swap));
}

void FieldCharacterController::ModelChange(CardMasterValue::Ptr cardMaster, Action callback) {
    const auto swap = [this, cardMaster] {
        // Both rarities are read before SwapModel, after which GetCardMaster() already gives the
        // new card. The piece is built by rarity, so a change of rarity needs the other form of
        // PlayModelChange.
        const CardRare oldRarity = GetCardMaster()->GetRarity();
        const CardRare newRarity = cardMaster->GetRarity();
        oldRarity == newRarity ? _view->PlayModelChange() : _view->PlayModelChange(oldRarity, newRarity);
        SwapModel(cardMaster);
        if (IsSprint()) _view->PreparationEnd(true);
    };
    const Ref<ParticleBase> particle =
        BeginModelChange("Battle/Effect/Sev/Transform", *cardMaster, std::move(callback));
    particle->SetSortingLayerAllChildren(SortingLayerKind::kDefault);
    particle->AddEventCallback("Transform", Bind(swap));
}

// Ends the old supports at once, while the caller's swap waits for an event of the returned
// particle. In between, the unit keeps its old card without its icons. The continuation runs when
// the particle ends, not at the swap.
Ref<ParticleBase> FieldCharacterController::BeginModelChange(const char* particleName,
                                                             const CardMasterValue& cardMaster, Action callback) {
    GetModel().EndSupportCollection();
    _effects.Icons().DestroyAll();
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(particleName);
    particle->SetParent(GetObject(), true);
    particle->SetPlayEndCallback(std::move(callback));
    if (!cardMaster.isHighlightCard()) LeaveHighlightList();
    return particle;
}

void FieldCharacterController::SwapModel(CardMasterValue::Ptr cardMaster) {
    // Only the slot and the camp pass to the new model, and both are read from the old one before
    // Init replaces it. Init also applies the owner's standing supports again.
    Init(FieldCharacterModel(std::move(cardMaster), GetFieldIndex(), GetPlayerCamp(), false));
    PlaySummonVoice();
    SupportEffectManagement();
    StopBuffHostEffect();
}

// Leaving

void FieldCharacterController::Death(Action callback) {
    _view->PlayBreak(std::move(callback));
    // The effects go to the slot's object, which stays on the board, so they can play out after
    // the piece has broken.
    OnDead(Field::GetFieldControllerFromFieldIndex(GetFieldIndex())->GetObject());
}

void FieldCharacterController::DeathForNoEffects() {
    const Ref<Object> remains = Object::Create("Remains");
    remains->SetPosition(GetPosition());
    OnDead(remains);
    // The particles were cleared as they were handed over, so there is nothing to wait for.
    remains->Destroy();
}

void FieldCharacterController::Sacrificed(Action onFinishAnimation) {
    Object& slot = Field::GetFieldControllerFromFieldIndex(GetFieldIndex())->GetObject();
    // The particle hangs on the slot and not on the unit, because its own "OnDeadUnit" event
    // destroys the unit and its end must still reach the continuation.
    const auto particle = ParticleManager::Instance().CreateTemplate("Battle/Effect/Brum/SacrificeKoma", slot);
    particle->AddEventCallback("OnDeadUnit", Bind([this] {
                                   GetModel().SetDestruction();
                                   DestroySceneObject();
                               }));
    particle->SetPlayEndCallback(std::move(onFinishAnimation));
    // The death is entered in the model at once; only the removal of the object waits for the
    // particle.
    OnDead(slot);
    GetModel().EndSupportCollection();
}

// The effects must be handed over while the unit still exists, since children of its object would
// go with it.
void FieldCharacterController::OnDead(Ref<Object> newParticleParent) {
    AwakeCharacter();
    LeaveHighlightList();
    GetModel().Death();
    _effects.OnDead(newParticleParent);
    StopBuffHostEffect();
}

void FieldCharacterController::Collect(std::function<void(uint32_t)> callback, bool isPutCharacter, bool noEffect) {
    LeaveHighlightList();
    GetModel().CollectCharacter();
    // The card id is captured by value, so the continuation can be given it even if the unit has
    // gone by the end of the animation.
    _view->PlayCollect([callback = std::move(callback), cardId = GetCardId()] { Call(callback, cardId); },
                       GetCardMaster()->GetClass(), isPutCharacter, noEffect);
    if (IsPreparation()) _view->PreparationEnd(true);
}

}  // namespace veltrune
