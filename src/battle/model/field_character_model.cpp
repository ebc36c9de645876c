/*
 * Holds the rules' state of one unit and turns damage, silence, turns and departure into changes
 * of that state and into supports queued as events. The current soul is not stored but summed from
 * base soul, buffs and damage, so methods that end supports compare the sum before and after and
 * then correct a stored part. A blow takes two steps: CalculateDamage reduces it and uses up a
 * defense, then Damage applies the result and queues the reactions. When the unit leaves, its
 * supports run first and whatever equipment is still on it goes to the trash last.
 */
#include "battle/model/field_character_model.h"

#include <algorithm>

#include "battle/events/field_event_manager.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_snapshots.h"
#include "engine/base/log.h"

namespace veltrune {
namespace {

// An id of 0 means that the equipment has no support for the trigger; callers filter it out.
uint32_t SupportIdOf(const FieldEquipmentModel& equipment, CharacterTrigger trigger,
                     CardCategory category = CardCategory::kNone) {
    return equipment.GetEquipmentMaster()->GetSupportIdFromTrigger(trigger, category);
}

}  // namespace

FieldCharacterModel::FieldCharacterModel(CardMasterValue::Ptr cardMaster, int fieldIndex, PlayerCamp playerCamp,
                                         bool isCombo)
    : _cardMaster(std::move(cardMaster)), _fieldIndex(fieldIndex), _playerCamp(playerCamp), _isCombo(isCombo) {
    // The card must have a character master. Its values are copied, so silence and other events
    // change this unit and not the master.
    const CharacterMasterValue::Ptr character = GetCharacterMaster();
    _baseSoul = static_cast<int>(character->_soul);
    _protection = character->_protection;
    _hide = character->_hide;
    _sprint = character->_sprint;
    _doubleAttack = character->_doubleAttack;
    _slayer = character->_slayer;
    _bind = character->_bind;
    _dignity = static_cast<int>(character->_dignity);
}

// Reads back what MakeToSnapshot writes, so a field added to one must be added to the other. The
// state travels as a plain integer, so renumbering State changes the meaning of snapshots already
// made.
FieldCharacterModel::FieldCharacterModel(CardMasterValue::Ptr cardMaster, const FieldCharacterModelSnapshot& snapshot)
    : _cardMaster(std::move(cardMaster)),
      _equipmentList(snapshot._equipmentList.begin(), snapshot._equipmentList.end()),
      _state(static_cast<State>(snapshot._state)),
      _fieldIndex(snapshot._fieldIndex),
      _playerCamp(snapshot._playerCamp),
      _isCombo(snapshot._isCombo),
      _isEvolutionCharacter(snapshot._isEvolutionCharacter),
      _toTrashCount(snapshot._toTrashCount),
      _baseSoul(snapshot._baseSoul),
      _addedSoul(snapshot._addedSoul),
      _damage(snapshot._damage),
      _sacrificedSoul(snapshot._sacrificedSoul),
      _dignitySoul(snapshot._dignitySoul),
      _protection(snapshot._protection),
      _hide(snapshot._hide),
      _sprint(snapshot._sprint),
      _doubleAttack(snapshot._doubleAttack),
      _attackCnt(snapshot._attackCnt),
      _slayer(snapshot._slayer),
      _bind(snapshot._bind),
      _destruction(snapshot._destruction),
      _dignity(snapshot._dignity) {
    // Runs in the body because it needs _playerCamp, which is set by then.
    _support.InitFromSnapshot(_playerCamp, snapshot._support);
}

void FieldCharacterModel::MakeToSnapshot(FieldCharacterModelSnapshot& snapshot) const {
    // Only the id is stored; whoever restores the unit looks up the card master and passes it to
    // the constructor.
    snapshot._cardId = _cardMaster->_cardId;
    snapshot._state = static_cast<int>(_state);
    snapshot._fieldIndex = _fieldIndex;
    snapshot._playerCamp = _playerCamp;
    snapshot._isCombo = _isCombo;
    snapshot._isEvolutionCharacter = _isEvolutionCharacter;
    snapshot._toTrashCount = _toTrashCount;
    snapshot._baseSoul = _baseSoul;
    snapshot._addedSoul = _addedSoul;
    snapshot._damage = _damage;
    snapshot._sacrificedSoul = _sacrificedSoul;
    snapshot._dignitySoul = _dignitySoul;
    snapshot._protection = _protection;
    snapshot._hide = _hide;
    snapshot._sprint = _sprint;
    snapshot._doubleAttack = _doubleAttack;
    snapshot._attackCnt = _attackCnt;
    snapshot._slayer = _slayer;
    snapshot._bind = _bind;
    snapshot._destruction = _destruction;
    snapshot._dignity = _dignity;
    // A snapshot object may be filled more than once, and without this the pieces of the earlier
    // fill would stay in the list.
    snapshot._equipmentList.clear();
    for (const auto& equipment : _equipmentList) equipment.MakeToSnapshot(snapshot._equipmentList.emplace_back());
    _support.MakeToSnapshot(snapshot._support);
}

void FieldCharacterModel::ChangeOwner(PlayerCamp playerCamp, int fieldIndex) {
    _playerCamp = playerCamp;
    _fieldIndex = fieldIndex;
}

// The cost is the printed soul from the master, whatever buffs or damage the unit has now.
int FieldCharacterModel::GetCost() const {
    return _cardMaster->IsCharacter() ? static_cast<int>(GetCharacterMaster()->_soul) : 0;
}

// With base 3, buffs of 2 and damage 1 the result is 4. Damage is not capped, so the result can
// fall below zero, and callers that need a floor apply it themselves.
int FieldCharacterModel::GetNowSoul() const {
    const SoulParameter soul = GetSoulParameter();
    return soul.baseSoul + soul.buff - soul.damage;
}

FieldCharacterModel::SoulParameter FieldCharacterModel::GetSoulParameter() const {
    return {_baseSoul, _damage, _support.GetTotalSoul() + _addedSoul + _sacrificedSoul + _dignitySoul};
}

// Makes the given number the whole current soul. Every other part of the sum has to go, support
// buffs included, or GetSoulParameter would add it on top of the new base.
void FieldCharacterModel::AssignSoul(int soul) {
    _baseSoul = soul;
    _addedSoul = _dignitySoul = _damage = 0;
    _sacrificedSoul = 0;
    _support.DisableSouls();
}

// Invincibility is tested first and wins over defense. With a defense of 2, a blow of 5 becomes 3
// and a blow of 1 becomes 0, never a negative number that would heal.
int FieldCharacterModel::ReducedDamage(int damage) const {
    if (IsInvincible()) return 0;
    return IsDefense() ? std::max(damage - GetDefenseSoul(), 0) : damage;
}

// With isProcessing false this is a forecast without effect on the unit. With true it also uses up
// one count of the protection, so it must be called once per real blow.
int FieldCharacterModel::CalculateDamage(int damage, bool isProcessing) {
    Log::Info("Calculate Damage : character : {}, isProcessing : {}", _fieldIndex, isProcessing ? "True" : "False");
    // Worked out before the count is consumed, since consuming may end the very protection that
    // reduces this blow.
    const int reduced = ReducedDamage(damage);
    if (!isProcessing) return reduced;

    // Only one protection pays for a blow: an invincible unit keeps its defense count. A positive
    // result is the id of a support that follows.
    const int afterId = IsInvincible() ? _support.ConsumeInvincibleCount() : _support.ConsumeDefenseCount();
    if (afterId > 0) {
        const SupportMasterValue::Ptr after = SupportMaster::Instance().GetValueFromPrimaryKey(afterId);
        QueueOwnSupport(after->_supportId, after->_supportEndWhenEquipmentBreak ? _fieldIndex : -1, 0,
                        CharacterTrigger::kNone);
    }
    return reduced;
}

// Expects damage that CalculateDamage has already reduced. The kDamageAfter supports are queued
// even by a deadly blow, the kDamageAfterIfAlive ones only if the unit survives it.
void FieldCharacterModel::Damage(int damage) {
    _damage += damage;
    FieldEventManager& events = FieldEventManager::Instance();
    for (const uint32_t supportId : GetSupportIdsFromTrigger(CharacterTrigger::kDamageAfter)) {
        events.UseCharacterSupport(_fieldIndex, _fieldIndex, -1, supportId, false, _cardMaster->_cardId,
                                   std::max(GetNowSoul(), 0), 0);
    }
    if (IsDeath()) return;
    for (const uint32_t supportId : GetSupportIdsFromTrigger(CharacterTrigger::kDamageAfterIfAlive)) {
        events.UseCharacterSupport(_fieldIndex, _fieldIndex, _cardMaster->_cardId, supportId, -1, false, 0, 0);
    }
}

// Healing only removes damage, and any excess is lost: healing 5 from a damage of 3 leaves 0.
void FieldCharacterModel::Heal(int heal) { _damage = std::max(_damage - heal, 0); }

uint32_t FieldCharacterModel::SlipDamage() {
    if (!IsSlip()) return 0;
    // Slip damage counts as a real blow, so defenses reduce it and lose a count; the value
    // returned is the reduced one.
    const int damage = CalculateDamage(static_cast<int>(GetSlipDamage()), true);
    Damage(damage);
    return damage;
}

std::vector<SupportController::BufferHistory> FieldCharacterModel::GetBufferHistory() const {
    std::vector<SupportController::BufferHistory> history = _support.GetBufferHistory();
    // These two gains are kept outside the support controller, so its history lacks them. Zero
    // makes no entry.
    for (const int soul : {int{_sacrificedSoul}, _dignitySoul}) {
        if (soul > 0) history.push_back({._soul = soul});
    }
    return history;
}

void FieldCharacterModel::AcceptSilence() {
    _slayer = _bind = _protection = _hide = _sprint = _doubleAttack = false;
    _dignity = 0;
    // Must read the current soul before the buffs below are cleared. With base 5, buffs of 2 and
    // damage 3 the soul is 4, so damage becomes 1 and the soul stays 4 without the buffs. With no
    // damage the soul was 7, damage becomes 0 and the soul drops to the base of 5.
    _damage = std::max(_baseSoul - GetNowSoul(), 0);
    _addedSoul = _dignitySoul = 0;
    _sacrificedSoul = 0;
    _support.AcceptSilence();
    // The pieces stay on the unit but give no more supports. Each carries its own flag, so a piece
    // that is not silenced still gives its supports.
    for (FieldEquipmentModel& equipment : _equipmentList) equipment.SetIsSilenced(true);
    EndSupportCollection();
}

// A granted kSingle counts as nothing granted, so a support can replace the unit's own range but
// cannot narrow it to a single target.
AttackRange FieldCharacterModel::GetAttackRange() const {
    const AttackRange granted = _support.GetAttackRange();
    return granted != AttackRange::kSingle ? granted : GetCharacterMaster()->GetAttackRange();
}

std::string FieldCharacterModel::GetAttackRangeEffectName() const {
    switch (GetAttackRange()) {
        case AttackRange::kRow: return "Battle/Effect/Sev/SlashSide";
        case AttackRange::kLine: return "Battle/Effect/Sev/SlashLength";
        case AttackRange::kAll: return "Battle/Effect/Sev/RUSH";
        default: return {};
    }
}

void FieldCharacterModel::Attack() {
    ++_attackCnt;
    // The count is raised first, so this judges whether another attack is left after the present
    // one. A unit in preparation keeps that state instead of moving to kActionEnd.
    if (!CheckAttackCount() && !IsPreparation()) _state = State::kActionEnd;
    _support.Attack();
    _hide = false;
}

bool FieldCharacterModel::Awake() {
    if (!IsPreparation()) return false;
    ForceAwake();
    return true;
}

void FieldCharacterModel::TurnStart() {
    const int soulBefore = GetNowSoul();
    _support.TurnStart();
    // If an expiry lowers the soul from 5 to 3, the missing 2 go to _addedSoul and it is 5 again.
    // If a debuff expires and it rises from 3 to 5, nothing is added.
    KeepExpiredSoul(soulBefore);
    // Supports count down on both sides' turns, but attacks and state are renewed only when the
    // unit's own side begins. Its hide thus lasts through the opponent's turn.
    if (_playerCamp != BattleManager::Instance().GetNowPlayerCamp()) return;
    _attackCnt = 0;
    if (_state == State::kActionEnd) _state = State::kIdle;
    _hide = false;
}

void FieldCharacterModel::TurnEnd() {
    const int soulBefore = GetNowSoul();
    _support.TurnEnd();
    KeepExpiredSoul(soulBefore);
}

// What an expired support gave stays; what it took comes back.
void FieldCharacterModel::KeepExpiredSoul(int soulBefore) { _addedSoul += std::max(soulBefore - GetNowSoul(), 0); }

void FieldCharacterModel::AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                                     int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex) {
    _support.AddSupport(std::move(support), playerCamp, fieldCategoryCnt, supportEndCharacterFieldIndex,
                        supportEndEquipmentFieldIndex, 0);
}

void FieldCharacterModel::AddBattleSupport(uint32_t supportId) {
    if (std::ranges::count(_battleAddSupports, supportId) == 0) _battleAddSupports.push_back(supportId);
}

void FieldCharacterModel::EndSupportCollection() const {
    Field::EndSupportsOfCharacter(_fieldIndex, _playerCamp);
    if (IsEquipment()) Field::EndSupportsOfEquipment(_fieldIndex, _playerCamp);
}

// Unlike an expiry at a turn's start or end, losing the source of a support takes its buff away,
// with damage set off against the loss.
void FieldCharacterModel::SupportEndTriggerCharacterRemove(int characterFieldIndex) {
    const int soulBefore = GetNowSoul();
    _support.SupportEndTriggerCharacterRemove(characterFieldIndex);
    OffsetLostSoul(soulBefore);
}

void FieldCharacterModel::SupportEndTriggerEquipmentRemove(int equipmentFieldIndex) {
    const int soulBefore = GetNowSoul();
    _support.SupportEndTriggerEquipmentRemove(equipmentFieldIndex);
    OffsetLostSoul(soulBefore);
}

// The damage counts as having been taken by the buff that is lost, so only the excess lowers the soul.
void FieldCharacterModel::OffsetLostSoul(int soulBefore) {
    // With base 4, a buff of 3 and damage 2 the soul is 5. Without the buff it would be 2, but
    // healing the lost 3 clears the damage and leaves 4. An undamaged unit loses the whole buff.
    const int lost = soulBefore - GetNowSoul();
    if (lost > 0 && IsDamaged()) Heal(lost);
}

std::vector<uint32_t> FieldCharacterModel::GetSupportIdsFromTrigger(CharacterTrigger trigger,
                                                                    CardCategory category) const {
    std::vector<uint32_t> ids;
    // Silence blocks only the unit's own support here. Equipment goes by its own flag, and
    // supports appended by others are listed regardless, always last.
    if (!IsSilence()) ids.push_back(GetCharacterMaster()->GetSupportIdFromTrigger(IsEquipment(), trigger, category));
    for (const FieldEquipmentModel& equipment : _equipmentList) {
        if (!equipment.IsSilenced()) ids.push_back(SupportIdOf(equipment, trigger, category));
    }
    std::erase(ids, 0);
    for (const uint32_t id : _support.SearchAppendSupportIds(trigger, category)) ids.push_back(id);
    return ids;
}

bool FieldCharacterModel::IsExistsSupportFromTrigger(const std::vector<CharacterTrigger>& triggers) const {
    if (IsSilence()) return false;
    return std::ranges::any_of(triggers, [this](CharacterTrigger trigger) {
        return GetCharacterMaster()->GetSupportIdFromTrigger(IsEquipment(), trigger, CardCategory::kNone) != 0 ||
               (IsEquipment() && SupportIdOf(_equipmentList.front(), trigger) != 0) ||
               !_support.SearchAppendSupportIds(trigger, CardCategory::kNone).empty();
    });
}

bool FieldCharacterModel::HasFinaleTrigger() const {
    return (!IsSilence() && GetCharacterMaster()->HasFinaleTrigger()) || _support.HasFinaleTrigger();
}

bool FieldCharacterModel::HasTriggerSupport() const {
    return (!IsSilence() && GetCharacterMaster()->HasTriggerSupport()) || _support.HasTriggerSupport();
}

uint32_t FieldCharacterModel::GetEquipmentCardId(size_t index) const {
    return index < _equipmentList.size() ? _equipmentList[index].GetCardID() : 0;
}

// True if at least one piece is not silenced. all_of holds for an empty list, so a unit without
// equipment gives false.
bool FieldCharacterModel::GetSurviveEquipment() const {
    return !std::ranges::all_of(_equipmentList, &FieldEquipmentModel::IsSilenced);
}

// Takes pieces from the front of the list. The number is clamped, so asking for 5 of 2 takes both
// and a negative number takes none. It neither runs supports nor fills the trash; that is left to
// the caller.
std::vector<FieldEquipmentModel> FieldCharacterModel::BreakEquipment(int num) {
    const auto end = _equipmentList.begin() + std::clamp<ptrdiff_t>(num, 0, std::ssize(_equipmentList));
    std::vector<FieldEquipmentModel> removed(_equipmentList.begin(), end);
    _equipmentList.erase(_equipmentList.begin(), end);
    return removed;
}

std::vector<uint32_t> FieldCharacterModel::CollectEquipment(int num) {
    std::vector<uint32_t> cardIds;
    for (const FieldEquipmentModel& equipment : BreakEquipment(num)) cardIds.push_back(equipment.GetCardID());
    return cardIds;
}

void FieldCharacterModel::Death() {
    // Read before the support controller handles the death, which may change the answer.
    const bool wasSilenced = IsSilence();
    _support.Death();
    _state = State::kDeath;
    if (!wasSilenced) {
        constexpr CharacterTrigger kTrigger = CharacterTrigger::kDeath;
        // The unit's own support goes first, since it may send the equipment to the hand. The
        // trash at the end then gets only what is still attached.
        RunLeavingSupport(GetCharacterMaster()->GetSupportIdFromTrigger(IsEquipment(), kTrigger, CardCategory::kNone),
                          0, kTrigger);
        RunBreakSupports(true);
    }
    PlayerData::GetPlayerData(_playerCamp)->GetTrash().Add(*this);
    TrashEquipment();
}

// A collected unit runs no death support and does not enter the trash itself, but its equipment
// still breaks and is trashed.
void FieldCharacterModel::CollectCharacter() {
    if (!IsSilence()) RunBreakSupports(false);
    TrashEquipment();
}

void FieldCharacterModel::RunBreakSupports(bool namesEquipment) {
    // A copy, since a support that collects equipment empties the list.
    for (const FieldEquipmentModel& equipment : std::vector(_equipmentList)) {
        // The copy keeps its pieces even if an earlier support empties the list, so each piece's
        // break support gets its turn.
        RunLeavingSupport(SupportIdOf(equipment, CharacterTrigger::kEquipmentBreak),
                          namesEquipment ? equipment.GetCardID() : 0, CharacterTrigger::kNone);
    }
}

void FieldCharacterModel::RunLeavingSupport(uint32_t supportId, uint32_t usingCardId, CharacterTrigger usingTrigger) {
    if (supportId == 0) return;
    if (!SupportMaster::Instance().GetValueFromPrimaryKey(supportId)->IsCollectEquipment()) {
        return QueueOwnSupport(supportId, -1, usingCardId, usingTrigger);
    }
    // The unit is gone by the time a queued support runs, so its equipment is taken off it now.
    for (const FieldEquipmentModel& equipment : std::exchange(_equipmentList, {})) {
        // The exchange has already emptied the list, so TrashEquipment cannot add these cards to
        // the trash as well.
        FieldEventManager::Instance().FieldToHand(equipment.GetCardID(), _playerCamp, _fieldIndex);
    }
}

void FieldCharacterModel::QueueOwnSupport(uint32_t supportId, int endEquipmentFieldIndex, uint32_t usingCardId,
                                          CharacterTrigger usingTrigger) const {
    FieldEventManager::Instance().UseSupportFromSupportId(supportId, _fieldIndex, _playerCamp, -1, false, false,
                                                          _fieldIndex, endEquipmentFieldIndex, std::nullopt,
                                                          usingCardId, usingTrigger);
}

// Leaves the list filled, so it must run only once, as the last step for a unit that is leaving; a
// second call would add the same cards again.
void FieldCharacterModel::TrashEquipment() const {
    for (const FieldEquipmentModel& equipment : _equipmentList) {
        PlayerData::GetPlayerData(_playerCamp)->GetTrash().Add(equipment.GetCardID(), 0);
    }
}

}  // namespace veltrune
