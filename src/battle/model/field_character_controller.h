#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/field_character_effects.h"
#include "battle/model/field_character_model.h"
#include "battle/model/snapshot/record.h"
#include "data/master/target_status_masters.h"
#include "framework/behaviour_base.h"
#include "fx/model/fbx_ally_koma_controller.h"

namespace veltrune {

class FieldController;
class ParticleBase;
struct FieldCharacterControllerSnapshot;
struct RaycastHit;

/// A unit on the board, and the one way in which events change it. An action changes the model, starts its
/// animation, and calls back at a fixed moment of that animation. Any callback may be empty.
class FieldCharacterController : public BehaviourBase,
                                 public TargetableUnit,
                                 public BattleSnapshotInterface<FieldCharacterControllerSnapshot> {
public:
    static constexpr char kObjectName[] = "Character";

    /// A new unit, with its owner's standing supports. The caller places it and gives it to its slot.
    static Ref<FieldCharacterController> Create(CardMasterValue::Ptr cardMaster, PlayerCamp playerCamp, int fieldIndex,
                                                bool isCombo, bool isPlayVoice);
    /// Only the piece: it has no model until `Init`.
    static Ref<FieldCharacterController> Create(const CardMasterValue& cardMaster);
    static Ref<FieldCharacterController> CreateFromSnapshot(const FieldCharacterControllerSnapshot& snapshot);
    static bool IsFieldCharacterController(const RaycastHit& hit);

    void Init(FieldCharacterModel model);
    /// Once a restored unit stands on its slot.
    void InitFromSnapshotToView();
    void MakeToSnapshot(FieldCharacterControllerSnapshot& snapshot) const override;

    /// An evolution or transformation puts another unit's state in it.
    const FieldCharacterModel& GetModel() const { return _model.value(); }
    FieldCharacterModel& GetModel() { return _model.value(); }
    Ref<FBXAllyKomaController> GetView() const { return _view; }

    // Queries. None has side effects.

    int GetFieldIndex() const { return GetModel().GetFieldIndex(); }
    PlayerCamp GetPlayerCamp() const { return GetModel().GetPlayerCamp(); }
    const CardMasterValue::Ptr& GetCardMaster() const { return GetModel().GetCardMaster(); }
    uint32_t GetCardId() const { return GetCardMaster()->_cardId; }
    CharacterMasterValue::Ptr GetCharacterData() const { return GetModel().GetCharacterMaster(); }
    FieldCharacterModel::SoulParameter GetSoulParameter() const { return GetModel().GetSoulParameter(); }
    int GetNowSoul() const final { return GetModel().GetNowSoul(); }
    int GetBaseSoul() const { return GetModel().GetMaxSoul(); }
    FieldCharacterModel::CauseOfDeath GetCauseOfDeath() const { return GetModel().GetCauseOfDeath(); }
    int GetDefenseSoul() const { return GetModel().GetDefenseSoul(); }
    uint32_t GetSlipDamage() const { return GetModel().GetSlipDamage(); }
    AttackRange GetAttackRange() const { return GetModel().GetAttackRange(); }
    std::vector<SupportController::BufferHistory> GetBufferHistory() const { return GetModel().GetBufferHistory(); }
    int GetDignityValue() const { return GetModel().GetDignityValue(); }
    bool IsHaveDignity() const final { return GetModel().IsHaveDignity(); }
    bool IsThereGrantingEffect() const { return GetModel().IsThereGrantingEffect(); }
    bool IsEquipment() const final { return GetModel().IsEquipment(); }
    uint32_t GetEquipmentCardId(size_t index) const { return GetModel().GetEquipmentCardId(index); }
    bool IsSurviveEquipment() const { return GetModel().GetSurviveEquipment(); }
    bool AvailableEquipment() const { return GetModel().AvailableEquipment(); }
    bool IsEvolutioned() const final { return GetModel().IsEvolutioned(); }
    bool IsIdle() const { return GetModel().IsIdle(); }
    bool IsDamaged() const final { return GetModel().IsDamaged(); }
    bool IsDeath() const { return GetModel().IsDeath(); }
    bool IsDoubleAttack() const { return GetModel().IsDoubleAttack(); }
    bool IsProtection() const { return GetModel().IsProtection(); }
    bool IsHide() const { return GetModel().IsHide(); }
    bool IsSprint() const { return GetModel().IsSprint(); }
    bool IsSlayer() const { return GetModel().IsSlayer(); }
    bool IsBind() const { return GetModel().IsBind(); }
    bool IsProtectionSupport() const { return GetModel().IsProtectionSupport(); }
    bool IsHideSupport() const { return GetModel().IsHideSupport(); }
    bool IsSprintSupport() const { return GetModel().IsSprintSupport(); }
    bool IsDoubleAttackSupport() const { return GetModel().IsDoubleAttackSupport(); }
    bool IsInvincible() const { return GetModel().IsInvincible(); }
    bool IsInvincibleSupport() const { return IsInvincible(); }
    bool IsCharm() const final { return GetModel().IsCharm(); }
    bool IsCharmSupport() const { return IsCharm(); }
    bool IsSilence() const { return GetModel().IsSilence(); }
    bool IsBadStatus() const { return GetModel().IsBadStatus(); }
    std::vector<uint32_t> GetSupportIdsFromTrigger(CharacterTrigger trigger,
                                                   CardCategory category = CardCategory::kNone) const {
        return GetModel().GetSupportIdsFromTrigger(trigger, category);
    }
    bool IsExistsSupportFromTrigger(const std::vector<CharacterTrigger>& triggers) const {
        return GetModel().IsExistsSupportFromTrigger(triggers);
    }
    SupportModelList GetIfCharacterRemovedSupport(int fieldIndex) const {
        return GetModel().GetIfCharacterRemovedSupport(fieldIndex);
    }
    SupportModelList GetIfEquipmentRemovedSupport(int fieldIndex) const {
        return GetModel().GetIfEquipmentRemovedSupport(fieldIndex);
    }
    int ReducedDamage(int damage) const { return GetModel().ReducedDamage(damage); }
    int CalculateSacrificeBoost() const { return GetModel().CalculateSacrificeBoost(); }
    int CalculateSacrificeSoul() const;
    /// Whether it must wait a turn before it attacks.
    bool IsPreparation() const { return GetModel().IsPreparation() && !IsSprint(); }
    bool AvailableAttack() const final;
    bool IsSelectableWithSupport() const;
    /// Whether a support on the unit is that one, or appends it.
    bool IsSupportHaveCheck(uint32_t supportId) const;

    // Arrival. The callback runs when the summon motion ends.

    void PlaySummon(bool handSummon, bool deckSummon, bool handSupportSummon, bool isSummonedFromTrash,
                    Action callback);
    void PlaySummon(Action onEndSummon);
    void PlaySummon(const std::string& animationStateName, Action onEndSummon);
    void PlaySummonVoice() const;
    /// What follows any arrival: a sprinting unit wakes, and the status marks are due for a refresh.
    void AfterSummon();
    void AwakeCharacter();
    void SetToTrashCount(int count) { GetModel().SetToTrashCount(count); }
    void ChangeOwner(PlayerCamp playerCamp, int fieldIndex) { GetModel().ChangeOwner(playerCamp, fieldIndex); }

    // Supports. `playerCamp` is the side that cast the support.

    void AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                    int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex, bool withEffect);
    /// Only lists the support: it neither silences, heals, damages nor shows.
    void AddSupportToModel(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                           int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex);
    void AddBattleSupport(uint32_t supportId) { GetModel().AddBattleSupport(supportId); }
    void BattleSupportEnd();
    void UseAttackRange();
    void SupportEndTriggerCharacterRemove(int fieldIndex);
    void SupportEndTriggerEquipmentRemove(int fieldIndex);
    void TurnStart();
    void TurnEnd();
    void PlayInvocation(Action callback, bool useMotion, FBXAllyKomaController::Invocations invocation);
    void PlaySupportMotion(Action callback);

    // Soul

    void SetSoulView();
    int CalculateDamage(int damage, bool isProcessing) { return GetModel().CalculateDamage(damage, isProcessing); }
    void Damage(int damage) { GetModel().Damage(damage); }
    void PlayDamage(int damage, bool isSlay, bool withEffect);
    /// The caller redraws the soul.
    void Heal(int num);
    void SlipDamage();
    void ActivateDignity(Action callback);
    void AddSacrificedSoul(int16_t soul);
    void ChangeBaseSoul(int newBaseSoul);

    // Attacks

    /// The rules of one blow, whose strength the target's defenses have already reduced.
    void Attack(int targetFieldIndex, int attack);
    /// The show of an attack. `attackRangeFieldList` is empty for an attack without a range. Calls back when the
    /// attacker is home again, or at once for a row attack.
    void PlayAttack(Ref<FieldCharacterController> targetCharacter,
                    const std::vector<Ref<FieldController>>& attackRangeFieldList,
                    const std::vector<int>& attackDamageList, SupportTarget3 aroundRange,
                    const std::vector<Ref<FieldCharacterController>>& aroundDamageCharacterList,
                    const std::vector<int>& aroundDamageList, Action callback);
    /// Calls back at once.
    void PlayCounter(Ref<FieldCharacterController> targetCharacter, int attack, Action callback);

    // Equipment

    void AddEquipment(uint32_t cardId, bool isCombo, Action callback);
    /// The broken pieces are appended to `brokeEquipments`, if given, before this returns.
    void BreakEquipment(int num, std::vector<FieldEquipmentModel>* brokeEquipments, Action onEndBreakParticle);
    /// Calls back at once, with the card ids.
    void CollectEquipment(int num, std::function<void(const std::vector<uint32_t>&)> callback);
    void PlayCopyEquipmentFromField(Action callback);

    // Becoming another unit, and leaving

    void Evolution(CardMasterValue::Ptr cardMaster, Action callback);
    void ModelChange(CardMasterValue::Ptr cardMaster, Action callback);
    void Death(Action callback);
    /// The caller destroys the object.
    void DeathForNoEffects();
    void Sacrificed(Action onFinishAnimation);
    /// The callback is given the unit's card id.
    void Collect(std::function<void(uint32_t)> callback, bool isPutCharacter, bool noEffect);

    // Display

    /// Brings the status particles, the icons and the preparation marker in line with the model.
    void SupportEffectManagement();
    /// The same, once, after an arrival.
    void RefreshSupportEffectDisplay();
    /// Marks a unit that grants a lasting support.
    void PlayBuffHostEffect();
    /// While off, the frame of a unit that can attack neither comes nor goes.
    void SetAutoEffectUpdate(bool flg) { _autoEffectUpdate = flg; }
    void PlayAvailableAttackParticle();
    void StopAvailableAttackParticle();
    void PlaySelectParticle();
    void StopSelectParticle();
    void PlayFrameAttackParticle();
    void StopFrameAttackParticle();
    /// Lists a highlight card with its side's class button.
    void CheckHighlightCharacter();
    void LeaveHighlightList();
    /// Lifts the unit above the class button's mask, or puts it back.
    void SetHighlight(bool highlight);
    void SetSupportEffectHighlight(bool highlight);

    void OnUpdate() override { _effects.Icons().OnUpdate(); }

private:
    void InitCommon();
    void InitLook();
    void AwaitPieceEvent(FBXAllyKomaController::EventName event, Action callback);
    void RefreshView();
    void AssignSoul(int soul);
    /// Deals a support's damage and destruction, and gives the damage to show.
    int TakeSupportHarm(const SupportMasterValue& support, int times, PlayerCamp casterCamp);
    void PlayEquipmentChange(const char* particleName, const char* eventName, Action callback);
    Ref<ParticleBase> BeginModelChange(const char* particleName, const CardMasterValue& cardMaster, Action callback);
    void SwapModel(CardMasterValue::Ptr cardMaster);
    void OnDead(Ref<Object> newParticleParent);
    void MakeHighlightParticle(const CardMasterValue& cardMaster);
    void StopBuffHostEffect();
    void ShowFrame(Ref<ParticleBase>& frame, const char* particleName);
    /// A particle at the unit's place that removes itself.
    Ref<ParticleBase> MakeParticle(const char* particleName) const;
    void PlayRangeEffect(const Vec3& target) const;
    void PlayAroundEffect(Vec3 target, SupportTarget3 aroundRange) const;
    void StageRunUp(const Vec3& target);
    void SortParts(bool isHighlighted);

    std::optional<FieldCharacterModel> _model;
    Ref<FBXAllyKomaController> _view;
    FieldCharacterEffects _effects;
    Ref<ParticleBase> _availableAttackEffect;
    Ref<ParticleBase> _selectEffect;
    Ref<ParticleBase> _frameAttackEffect;
    Ref<ParticleBase> _buffHostEffect;
    Ref<ParticleBase> _highlightPartilce;
    Ref<ParticleBase> _holoParticle;
    bool _voicePlayFlg = true;
    bool _autoEffectUpdate = true;
    bool _isDirtySupportEffectDisplay = false;
    bool _canUpdateSoulView = true;
};

}  // namespace veltrune
