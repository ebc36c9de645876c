/*
 * Ties a card's rules data to its animated view, for hand, menu and pack cards alike. The
 * factories attach the component to a view object, store the model and then dress the view, in
 * that order. Supports added to a card in hand change the soul that a unit card shows and travel
 * with it when it is summoned. Playing a unit is driven by the view: callbacks are registered
 * first, then the motion starts, and its events queue the summon and, for plays that the input
 * flow did not handle, the unit's debut supports.
 */
#include "battle/model/player/field_card_controller.h"

#include "battle/events/field_event_manager.h"
#include "battle/model/charging.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/scene/battle_scene_manager.h"
#include "framework/framework.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

using View = FBXAllyCardMotionController;
using State = View::StateName;
using Event = View::EventName;

/// Tells the detail face to show the soul that the card prints.
constexpr int kPrintedSoul = -1;

/// One of three motions that follow each other in the enum, one for each place of the opening hand.
State OpeningState(State first, int index) {
    // kDeckDraw1 with index 2 gives the value two places on, so the enum order must stay. An index
    // outside the opening hand falls back to idle.
    if (index < 0 || index >= PlayerData::kFirstHandCard) return State::kIdle;
    return static_cast<State>(static_cast<int>(first) + index);
}

/// A unit card that is played, with the targets that were chosen for it.
struct UnitPlay {
    CardMasterValue::Ptr card;
    PlayerCamp camp;
    bool isCombo;
    int slot;
    int selectedIndex;
    int target;
    int secondTarget;

    uint32_t SupportOf(CharacterTrigger trigger) const {
        return card->GetCharacterData(isCombo)->GetSupportIdFromTrigger(false, trigger, CardCategory::kNone);
    }

    void Use(uint32_t supportId, int onSlot, int choice) const {
        FieldEventManager::Instance().UseCharacterSupport(slot, onSlot, card->_cardId, supportId, choice, isCombo, 0,
                                                          0);
    }

    void UseOnTargets(uint32_t supportId, int singleTarget) const {
        // With a second target, the first one comes from `target`, so `singleTarget` goes unused,
        // and the support's row names the partner support for the second.
        if (secondTarget < 0) return Use(supportId, singleTarget, selectedIndex);
        const uint32_t secondId = SupportMaster::Instance().GetValueFromPrimaryKey(supportId)->_secondTargetSupportId;
        FieldEventManager::Instance().UseCharacterSupportMultiSelect(slot, target, secondTarget, card->_cardId,
                                                                     supportId, secondId, selectedIndex, isCombo);
    }

    /// What the input flow queues itself for the local player's own plays.
    void QueueDebutSupports() const {
        if (const uint32_t played = SupportOf(CharacterTrigger::kPlayedUnitCard)) Use(played, -1, -1);

        uint32_t other = SupportOf(CharacterTrigger::kSummonTargetOther);
        uint32_t mine = SupportOf(CharacterTrigger::kSummonTargetMine);
        const uint32_t charm = SupportOf(CharacterTrigger::kSummonTargetCharm);
        const ClassAbility::Charging& charging = PlayerData::GetPlayerData(camp)->GetCharging();
        if (const auto release = charging.FindUsableChargingSupportMasteData(other, mine)) {
            const auto trigger = static_cast<CharacterTrigger>(release->_releasedSupportTrigger);
            // If the released support's trigger names the kind whose id is 0, the two ids change
            // places. With `other` 12, `mine` 0 and a kSummonTargetMine release, `mine` becomes 12
            // and, with no second target, is used on the unit's own slot instead of the chosen
            // one.
            if ((trigger == CharacterTrigger::kSummonTargetMine && mine == 0) ||
                (trigger == CharacterTrigger::kSummonTargetOther && other == 0)) {
                std::swap(other, mine);
            }
        }

        if (target >= 0 && other != 0) UseOnTargets(other, target);
        // Charm applies only where `other` is missing, after any swap above, so the two do not
        // share the chosen target.
        if (target >= 0 && other == 0 && charm != 0) Use(charm, target, selectedIndex);
        if (mine != 0) UseOnTargets(mine, slot);
        // Reactions of other units come last, so they queue behind the unit's own debut supports.
        Field::CheckPlayCardInducingSupport(camp, CardKind::kCharacter, slot, *card, isCombo);
    }
};

}  // namespace

VELTRUNE_COMPONENT(FieldCardController);

// GetOrAddComponent keeps a second call on the same view from adding a second controller; the
// model is replaced instead.
Ref<FieldCardController> FieldCardController::AttachTo(Ref<View> view, FieldCardModel model) {
    const Ref<FieldCardController> card = view->GetObject().GetOrAddComponent<FieldCardController>();
    card->_view = view;
    card->_model = std::move(model);
    return card;
}

Ref<FieldCardController> FieldCardController::Create(PlayerCamp playerCamp, CardMasterValue::Ptr cardMaster,
                                                     uint32_t sleeveId) {
    const auto card = AttachTo(View::Create(cardMaster->GetRarity(), cardMaster->GetKind()), {cardMaster, playerCamp});
    card->InitCommon(sleeveId, false);
    return card;
}

Ref<FieldCardController> FieldCardController::CreateForUI(PlayerCamp playerCamp, CardMasterValue::Ptr cardMaster,
                                                          uint32_t sleeveId) {
    const auto card =
        AttachTo(View::CreateForUI(cardMaster->GetRarity(), cardMaster->GetKind()), {cardMaster, playerCamp});
    card->InitCommon(sleeveId, true);
    return card;
}

Ref<FieldCardController> FieldCardController::CreateForOpenPack(CardMasterValue::Ptr cardMasterData) {
    const auto card = AttachTo(View::CreateForUI(cardMasterData->GetRarity(), cardMasterData->GetKind()),
                               {cardMasterData, PlayerCamp::kMy});
    card->InitCommon(0, false);
    return card;
}

// The one factory that passes no card row: `_cardMaster` stays null, which is why Row and
// SetDetail check it.
Ref<FieldCardController> FieldCardController::CreateDeckEmpty(PlayerCamp playerCamp, uint32_t sleeveId) {
    const auto card = AttachTo(View::CreateDeckEmpty(), {nullptr, playerCamp});
    card->InitCommon(sleeveId, false);
    return card;
}

Ref<FieldCardController> FieldCardController::CreateFromSnapshot(const FieldCardControllerSnapshot& snapshot,
                                                                 uint32_t sleeveId) {
    const auto card = Create(snapshot._model._playerCamp,
                             CardMaster::Instance().GetValueFromPrimaryKey(snapshot._model._cardId), sleeveId);
    // The slot index that ends a support is restored with it, so SupportEndTriggerCharacterRemove
    // still finds it afterwards.
    for (const HandSupportModelSnapshop& support : snapshot._support) {
        card->_addSupports.push_back(
            {SupportMasterValue::CreateFromSnapshot(support._supportData), support._supportEndFieldIndex});
    }
    card->_toTrashCount = snapshot._toTrashCount;
    // The supports must be in the list by now, as the shown soul counts them. Enemy cards skip
    // this step.
    if (!card->IsEnemy()) card->SetCardView();
    return card;
}

void FieldCardController::MakeToSnapshot(FieldCardControllerSnapshot& snapshot) const {
    snapshot._toTrashCount = _toTrashCount;
    _model.MakeToSnapshot(snapshot._model);
    snapshot._support.clear();
    for (const HandSupportModel& support : _addSupports) {
        HandSupportModelSnapshop& record = snapshot._support.emplace_back();
        support._supportData->MakeToSnapshot(record._supportData);
        record._supportEndFieldIndex = support._supportEndFieldIndex;
    }
}

void FieldCardController::InitCommon(uint32_t sleeveId, bool isForUI) {
    SetDetail(kPrintedSoul, 0, 0);
    if (Row()._specialCard) DecorateSpecialCard(isForUI);
    _view->ReplaceTexture(_model._cardMaster, sleeveId);
    _view->HideDetail();
    SetSortingLayerAllChildren(SortingLayerKind::kCardAndCharacterLayer);
    // Must follow the call above, which would otherwise put the icon back on the card layer.
    SetKindIconSortingLayer(SortingLayerKind::kMainUILayer);
}

// Hands out a shared blank row when the card has no data, so readers need no null check. The
// reference stays valid because the blank is static.
const CardMasterValue& FieldCardController::Row() const {
    static const CardMasterValue kBlank{};
    return _model._cardMaster ? *_model._cardMaster : kBlank;
}

// Accepts a hit on the child object named Controller whose parent bears the card name; no object
// or no parent gives false.
bool FieldCardController::IsFieldCardController(const RaycastHit& hit) {
    if (!hit.object || hit.object->Name() != "Controller") return false;
    const Ref<Object> parent = hit.object->Parent();
    return parent && parent->Name() == View::kCardName;
}

bool FieldCardController::AvailableUse() const { return PlayerData::GetPlayerData(GetPlayerCamp())->IsMine(this); }
bool FieldCardController::IsIdle() const { return _view->IsState(State::kIdle); }
std::string FieldCardController::GetTouchWord() const { return _view->GetTouchWord(); }
void FieldCardController::SetActive(bool flg) { _view->SetActive(flg); }

// Lists the supports of the normal form, then those of the combo form if the card has one, so a
// combo support card gives two entries. Ids of 0 are empty places and are skipped.
std::vector<SupportMasterValue::Ptr> FieldCardController::GetAllHaveSupportData() const {
    std::vector<SupportMasterValue::Ptr> supports;
    const auto addAll = [&](const std::vector<uint32_t>& ids) {
        for (const uint32_t id : ids) {
            if (id != 0) supports.push_back(SupportMaster::Instance().GetValueFromPrimaryKey(id));
        }
    };
    for (const bool isCombo : {false, true}) {
        if (isCombo && !IsComboCard()) break;
        if (IsSupport()) supports.push_back(GetSupportData(isCombo));
        if (IsEquipment()) addAll(GetEquipmentData(isCombo)->GetSupports().ids);
        if (IsCharacter()) addAll(GetCharacterdata(isCombo)->GetSupportIds());
    }
    return supports;
}

// Base soul plus the soul of each added support, for unit cards; other kinds keep the base value.
// Soul 3 with supports of 2 and -1 gives 4.
int FieldCardController::GetStatusSoul() const {
    int soul = GetSoul();
    if (!IsCharacter()) return soul;
    for (const HandSupportModel& support : _addSupports) soul += support._supportData->_soul;
    return soul;
}

void FieldCardController::AddSupport(SupportMasterValue::Ptr addSupport, int supportEndFieldIndex,
                                     bool withCommonEffect, Action callback) {
    _addSupports.push_back({addSupport, supportEndFieldIndex});
    SetCardView();
    // Without an effect there is nothing to wait for, so the callback is called at once; otherwise
    // the effect takes it over.
    if (IsEnemy() || !withCommonEffect) return Call(callback);
    addSupport->MakeCommonHandEffect(GetObject(), std::move(callback));
}

std::vector<SupportMasterValue::Ptr> FieldCardController::GetAddSupports() const {
    std::vector<SupportMasterValue::Ptr> supports;
    for (const HandSupportModel& support : _addSupports) supports.push_back(support._supportData);
    return supports;
}

void FieldCardController::SupportEndTriggerCharacterRemove(int removeFieldIndex) {
    std::erase_if(_addSupports,
                  [=](const HandSupportModel& support) { return support._supportEndFieldIndex == removeFieldIndex; });
}

// The view takes base and bonus apart: base 3 with a status soul of 4 is sent as 3, 0 and 1.
void FieldCardController::SetStatus() { _view->SetSoul(GetSoul(), 0, GetStatusSoul() - GetSoul()); }

void FieldCardController::SetCardView() {
    SetStatus();
    SetDetail(GetSoul(), 0, GetStatusSoul() - GetSoul());
}

void FieldCardController::SetDetail(int baseSoul, int soulDamage, int soulBuff) {
    if (_model._cardMaster) _view->SetDetail(_model._cardMaster, baseSoul, soulDamage, soulBuff);
}

void FieldCardController::SetDetailSoulStatus(int baseSoul, int soulDamage, int soulBuff) {
    _view->SetDetailSoulStatus(baseSoul, soulDamage, soulBuff);
}

void FieldCardController::PlayDraw(Action callback) {
    _view->AddEventCallback(IsEnemy() ? Event::kEnemyDrowEnd : Event::kAllyDrowEnd, Action([this, callback] {
                                if (IsEnemy()) {
                                    // Takes over the place and scale of the inner object at the
                                    // motion's end, before idle replaces the motion, so the card
                                    // rests where the motion left it.
                                    const SceneObject inner = Controller();
                                    SetPosition(inner.GetPosition());
                                    SetLocalScale(inner.GetLocalScale());
                                }
                                PlayIdle();
                                Call(callback);
                            }));
    IsEnemy() ? _view->PlayEnemyDrow() : _view->PlayAllyDrow();
}

void FieldCardController::PlayIdle() { _view->PlayIdle(IsEnemy()); }

void FieldCardController::PlaySelect() {
    _view->AddStateControllerCallback(Event::kAura, [](SceneObject aura) {
        // The sweep sets all children, the ring too, so the ring's -1 has to come after it to put
        // the ring behind the rest.
        aura.SetSortingOrderAllChildren(1);
        if (const SceneObject ring = aura.FindChild("En")) ring.SetSortingOrderAllChildren(-1);
    });
    _view->PlaySelect();
}

void FieldCardController::PlayBreak() {
    if (_view->IsState(State::kSelectEvent) || _view->IsState(State::kSelectLoop)) return _view->PlaySelectToBreak();
    if (IsEnemy()) {
        for (const Event event : {Event::kBreakEff, Event::kAuraBreak}) {
            _view->AddStateControllerCallback(event, [this](SceneObject effect) { effect.SetPosition(GetPosition()); });
        }
    }
    _view->PlayBreak();
}

void FieldCardController::PlayFirstDraw(int index) {
    _view->Play(OpeningState(IsEnemy() ? State::kEnemyDeckDraw1 : State::kDeckDraw1, index));
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDraw);
}

void FieldCardController::PlayHandExchange(int index, Action callback) {
    _view->AddEventCallback(Event::kHandExchangeEnd, std::move(callback));
    _view->Play(OpeningState(IsEnemy() ? State::kEnemyExchange1 : State::kExchange1, index));
}

void FieldCardController::PlayTurn() {
    _view->Play(State::kTurn);
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDetailTurn);
}

void FieldCardController::PlayReturn(Action callback) {
    if (callback) _view->AddEventCallback(Event::kReturnEnd, std::move(callback));
    _view->Play(State::kReturn);
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDetailTurn);
}

void FieldCardController::ShowDetail() { _view->ShowDetail(); }
void FieldCardController::HideDetail() { _view->HideDetail(); }

void FieldCardController::PlaySummon(bool isCombo, Ref<FieldController> selectedFieldData,
                                     std::function<void(bool)> callback, int targetSelectedIndex, int targetFieldIndex,
                                     bool watchingFlg, int secondTargetFieldIndex) {
    const UnitPlay play{.card = _model._cardMaster,
                        .camp = GetPlayerCamp(),
                        .isCombo = isCombo,
                        .slot = selectedFieldData->GetFieldIndex(),
                        .selectedIndex = targetSelectedIndex,
                        .target = targetFieldIndex,
                        .secondTarget = secondTargetFieldIndex};
    const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
    // True for the enemy's plays and while the scene reports ResumeEventing; there may be no
    // scene, so it is tested first.
    const bool isRemote = IsEnemy() || (scene && scene->ResumeEventing());

    _view->AddEventCallback(Event::kSummons, Action([=, this] {
                                // The summon is queued before the debut supports, which refer to
                                // the unit by its slot. Added supports are read at this moment,
                                // not when the motion began.
                                FieldEventManager::Instance().Summon(play.card->_cardId, play.slot, play.camp, true,
                                                                     isCombo, true, GetAddSupports());
                                // The local player's own plays are left out, or their debut
                                // supports would be queued twice.
                                if (isRemote || watchingFlg) play.QueueDebutSupports();
                                Call(callback, true);
                            }));
    // Ends the life of the card object, so nothing may use the card after this event.
    _view->AddEventCallback(Event::kAllySummonsEnd, Action([this] { DestroySceneObject(); }));
    _view->PlayAllySummons(isRemote);
}

void FieldCardController::Sacrificed(Action onFinishAnimation) {
    const Ref<ParticleBase> effect = ParticleManager::Instance().CreateTemplate("Battle/Effect/Brum/SacrificeKoma");
    effect->SetPosition(GetPosition());
    // Only shrinks the card out of sight in mid-effect; the object stays until the effect ends.
    effect->AddEventCallback("OnDeadUnit", Bind([this] { SetLocalScale(0); }));
    // Captures the scene object instead of `this`, and tests it, since the card may already be
    // gone by then. `onFinishAnimation` is called in both cases, so the flow goes on.
    effect->SetPlayEndCallback([card = GetSceneObject(), onFinishAnimation] {
        if (card) card.DestroySceneObject();
        Call(onFinishAnimation);
    });
    effect->Play();
}

}  // namespace veltrune
