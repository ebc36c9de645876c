#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/model/snapshot/battle_snapshots.h"
#include "data/master/card_master.h"
#include "framework/behaviour_base.h"
#include "shared/player_camp.h"

namespace veltrune {

class Anim2DSpecialCard;
class FBXAllyCardMotionController;
class FieldController;
class ParticleBase;
struct RaycastHit;

struct FieldCardModel {
    /// Null only for the card that stands for an empty deck.
    CardMasterValue::Ptr _cardMaster;
    PlayerCamp _playerCamp = PlayerCamp::kMy;

    void MakeToSnapshot(FieldCardModelSnapshot& snapshot) const { snapshot = {_cardMaster->_cardId, _playerCamp}; }
};

/// One card as a 3D object: in a hand, in a detail view, in a list or on the pack-opening stage.
/// It sits on the card's model and turns what the rules ask into motions and decorations.
class FieldCardController : public BehaviourBase, public BattleSnapshotInterface<FieldCardControllerSnapshot> {
public:
    enum class SelectParticleKind { kBattleCard, kBattleChoice, kBattlePreparationChoice, kHandOperation };

    /// A support that the card gained while in a hand.
    struct HandSupportModel {
        SupportMasterValue::Ptr _supportData;
        /// The slot whose unit ends the support by leaving; -1 for none.
        int _supportEndFieldIndex = -1;

        const SupportMasterValue::Ptr& GetSupportData() const { return _supportData; }
        int GetSupprotEndFieldIndex() const { return _supportEndFieldIndex; }
    };

    // Sleeve 0 is the default sleeve.
    static Ref<FieldCardController> Create(PlayerCamp playerCamp, CardMasterValue::Ptr cardMaster, uint32_t sleeveId);
    static Ref<FieldCardController> CreateForUI(PlayerCamp playerCamp, CardMasterValue::Ptr cardMaster,
                                                uint32_t sleeveId);
    static Ref<FieldCardController> CreateForOpenPack(CardMasterValue::Ptr cardMasterData);
    static Ref<FieldCardController> CreateDeckEmpty(PlayerCamp playerCamp, uint32_t sleeveId);
    static Ref<FieldCardController> CreateFromSnapshot(const FieldCardControllerSnapshot& snapshot, uint32_t sleeveId);
    /// Whether a touch ray hit a card.
    static bool IsFieldCardController(const RaycastHit& hit);

    Ref<FBXAllyCardMotionController> GetView() const { return _view; }
    const CardMasterValue::Ptr& GetCardMaster() const { return _model._cardMaster; }
    void SetCardMaster(CardMasterValue::Ptr masterData) { _model._cardMaster = std::move(masterData); }
    PlayerCamp GetPlayerCamp() const { return _model._playerCamp; }
    uint32_t GetCardId() const { return Row()._cardId; }
    CardClass GetClass() const { return Row().GetClass(); }
    CardKind GetCardKind() const { return Row().GetKind(); }
    const std::string& GetSummonVoice() const { return Row()._summonVoice; }
    const std::string& GetDestructionVoice() const { return Row()._destructionVoice; }
    bool IsCharacter() const { return Row().IsCharacter(); }
    bool IsSupport() const { return Row().IsSupport(); }
    bool IsEquipment() const { return Row().IsEquipment(); }
    bool IsSelectCard() const { return Row().IsSelectCard(); }
    bool IsComboCard() const { return Row().IsComboCard(); }
    const std::string& GetSelectCardData() const { return Row()._selectCardIds; }
    SupportMasterValue::Ptr GetSupportData(bool isCombo = false) const { return Row().GetSupportData(isCombo); }
    EquipmentMasterValue::Ptr GetEquipmentData(bool isCombo = false) const { return Row().GetEquipmentData(isCombo); }
    CharacterMasterValue::Ptr GetCharacterdata(bool isCombo = false) const { return Row().GetCharacterData(isCombo); }
    /// The card's own supports, normal before combo; not those gained in the hand.
    std::vector<SupportMasterValue::Ptr> GetAllHaveSupportData() const;
    int GetSoul() const { return Row().GetSoul(); }
    /// With the hand supports.
    int GetStatusSoul() const;
    int GetToTrashCount() const { return _toTrashCount; }
    void SetToTrashCount(int count) { _toTrashCount = count; }
    /// Whether the card is in its owner's hand.
    bool AvailableUse() const;
    bool IsIdle() const;
    std::string GetTouchWord() const;

    // Hand supports and the numbers on the card

    void AddSupport(SupportMasterValue::Ptr addSupport, int supportEndFieldIndex, bool withCommonEffect,
                    Action callback = nullptr);
    std::vector<SupportMasterValue::Ptr> GetAddSupports() const;
    void SupportEndTriggerCharacterRemove(int removeFieldIndex);
    void SetStatus();
    /// Refreshes both faces.
    void SetCardView();
    void SetDetail(int baseSoul, int soulDamage, int soulBuff);
    void SetDetailSoulStatus(int baseSoul, int soulDamage, int soulBuff);

    // Motions

    void PlayDraw(Action callback = nullptr);
    void PlayIdle();
    void PlaySelect();
    /// The card destroys itself at the end of the motion.
    void PlayBreak();
    void PlayFirstDraw(int index);
    void PlayHandExchange(int index, Action callback);
    void PlayTurn();
    void PlayReturn(Action callback = nullptr);
    void ShowDetail();
    void HideDetail();
    /// Queues the summon at the motion's summon point, then calls back. The targets are those of a play that was
    /// decided elsewhere (by the opponent, in a replay, before a watcher), whose debut supports are queued here too.
    void PlaySummon(bool isCombo, Ref<FieldController> selectedFieldData, std::function<void(bool)> callback,
                    int targetSelectedIndex = -1, int targetFieldIndex = -1, bool watchingFlg = false,
                    int secondTargetFieldIndex = -1);
    void Sacrificed(Action onFinishAnimation);

    // Decorations. Playing one that is already shown does nothing.

    void SetAllowAvailableUseParticle(bool allow) { _allowAvailableUseParticle = allow; }
    void PlayAvailableUseParticle(SelectParticleKind kind);
    void StopAvailableUseParticle();
    void PlaySelectParticle(SelectParticleKind kind);
    void StopSelectParticle();
    void SetSortingLayerSelectParticle();
    void PlayChoiceParticle();
    void StopChoiceParticle();
    void PlayHandChangeParticle();
    void StopHandChangeParticle();
    void PlayEnemySelectedParticle();
    void StopEnemySelectedParticle();
    /// Tells the class button of a card that has to do with the class's ability.
    void CheckHighlightCard();
    void LeaveHighlightList();
    void MakeHighlightParticle(const CardMasterValue& cardMaster);
    /// Lifts the card in front of the board while the class button is held.
    void SetHighlight(bool highlight);
    std::string GetKindIconName() const;
    void SetKindIconSortingLayer(SortingLayerKind layer);
    void SetKindIconSortingOrder(int order);
    void SetHologramActive(bool active);

    void SetActive(bool flg) override;
    void SetGrayScale(bool flg, float r = 0.3f, float g = 0.6f, float b = 0.1f) override;
    void MakeToSnapshot(FieldCardControllerSnapshot& snapshot) const override;
    void OnDestroy() override;

private:
    static Ref<FieldCardController> AttachTo(Ref<FBXAllyCardMotionController> view, FieldCardModel model);
    void InitCommon(uint32_t sleeveId, bool isForUI);
    /// A blank row for the card that stands for an empty deck.
    const CardMasterValue& Row() const;
    bool IsEnemy() const { return _model._playerCamp == PlayerCamp::kEnemy; }

    SceneObject Controller() const { return GetChildren("Controller"); }
    SceneObject KindIcon() const;
    Ref<ParticleBase> CreateMark(const std::string& name, LayerKind layer) const;
    Ref<ParticleBase> CreateKindFrame(const std::string& name) const;
    void DecorateSpecialCard(bool isForUI);
    void CreateHologram(bool isForUI);
    Ref<Anim2DSpecialCard> CreateMaskedAnimation(const std::string& path, float scale, float height) const;
    void SetFaceShaders(bool highlight);
    void SetSpecialCardHighlight(bool highlight);
    void ReleaseStencil();

    Ref<FBXAllyCardMotionController> _view;
    FieldCardModel _model;
    Ref<ParticleBase> _availableUseParticle;
    Ref<ParticleBase> _selectedParticle;
    Ref<ParticleBase> _handChangeParticle;
    Ref<ParticleBase> _enemySelectedParticle;
    Ref<ParticleBase> _specialCardHoloParticle;
    Ref<ParticleBase> _specialCardParticle;
    Ref<ParticleBase> _highlightPartilce;
    Ref<ParticleBase> _choiceParticle;
    Ref<Anim2DSpecialCard> _specialCardAnim2D;
    Ref<Anim2DSpecialCard> _equipmentAnim2D;
    int _stencilIndex = 0;
    std::vector<HandSupportModel> _addSupports;
    bool _allowAvailableUseParticle = true;
    int _toTrashCount = 0;
};

}  // namespace veltrune
