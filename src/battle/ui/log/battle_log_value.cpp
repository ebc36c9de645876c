/*
 * Builds the entries of the battle log, merges repeated hits, splits crowded entries and converts
 * both ways between entries and snapshot records. An action collects its targets through
 * SetToCard(), and TrySeparate() can then divide them by board and hand. The sprite names are
 * worked out from the finished entry, and the popup hides a picture whose name is empty.
 */
#include "battle/ui/log/battle_log_value.h"

#include <algorithm>

#include "battle/model/snapshot/battle_snapshots.h"

namespace veltrune {

BattleLogTargetValue BattleLogTargetValue::CreateFromSnapshot(const BattleLogTargetValueSnapshot& record) {
    // FieldIndex is not in the record and stays -1, so a restored target never absorbs a later
    // hit.
    return {._side = static_cast<Side>(record._side),
            .camp = record._camp,
            .CardID = record._cardId,
            .Soul = record._nowSoul,
            .VariableSoul = record._variableSoul,
            .IsHand = record._isHand,
            .IsChangedSoul = record._isChangedSoul};
}

void BattleLogTargetValue::MakeToSnapshot(BattleLogTargetValueSnapshot& record) const {
    // The values are given by position, so their order has to follow the order of the record's
    // fields.
    record = {static_cast<int32_t>(_side), camp, CardID, Soul, VariableSoul, IsHand, IsChangedSoul};
}

// Soul keeps its value from before the first hit while the changes add up. With Soul 5, hits of -2
// and -4 give -6, and 5 - 6 is below 1, so IsDeath() becomes true.
void BattleLogTargetValue::UpdateValue(const BattleLogTargetValue& other) {
    VariableSoul += other.VariableSoul;
    IsChangedSoul |= other.IsChangedSoul;
}

BattleLogValue BattleLogValue::CreateCard(EventKind eventKind) {
    BattleLogValue entry;
    entry._eventKind = eventKind;
    return entry;
}

BattleLogValue BattleLogValue::CreateTurn(PlayerCamp camp) {
    BattleLogValue entry;
    entry._kind = Kind::kTurn;
    entry._playerCamp = camp;
    return entry;
}

BattleLogValue BattleLogValue::CreateSoul(int mySoul, int enemySoul) {
    BattleLogValue entry;
    entry._kind = Kind::kSoul;
    entry._mySoul = mySoul;
    entry._enemySoul = enemySoul;
    return entry;
}

BattleLogValue BattleLogValue::CreateFromSnapshot(const BattleLogValueSnapshot& record) {
    BattleLogValue entry;
    entry._kind = static_cast<Kind>(record._kind);
    if (entry._kind == Kind::kSoul) return CreateSoul(record._mySoul, record._enemySoul);
    if (entry._kind == Kind::kTurn) return CreateTurn(record._playerCamp);
    // An unknown kind is kept without further data; the popup makes no cell for it.
    if (entry._kind != Kind::kCard) return entry;

    entry._eventKind = static_cast<EventKind>(record._eventKind);
    if (record._fromCard) entry._fromCard = BattleLogTargetValue::CreateFromSnapshot(*record._fromCard);
    for (const auto& card : record._toCard) entry._toCard.push_back(BattleLogTargetValue::CreateFromSnapshot(card));
    return entry;
}

void BattleLogValue::MakeToSnapshot(BattleLogValueSnapshot& record) const {
    // Assigning the whole record first drops cards left from earlier use, because the targets
    // below are appended.
    record = {._kind = static_cast<int32_t>(_kind),
              ._playerCamp = _playerCamp,
              ._mySoul = _mySoul,
              ._enemySoul = _enemySoul,
              ._eventKind = static_cast<int32_t>(_eventKind)};
    if (_fromCard) _fromCard->MakeToSnapshot(record._fromCard.emplace());
    for (const BattleLogTargetValue& card : _toCard) card.MakeToSnapshot(record._toCard.emplace_back());
}

// Ten targets, six on the board and four in hand, give a board entry of six followed by a hand
// entry of four, both with the same source and event. A half without targets is left out.
std::vector<BattleLogValue> BattleLogValue::TrySeparate(const BattleLogValue& entry) {
    if (entry._toCard.size() <= kTargetMax) return {entry};

    std::vector<BattleLogValue> entries;
    for (const bool isHand : {false, true}) {
        BattleLogValue half = entry;
        std::erase_if(half._toCard, [&](const BattleLogTargetValue& card) { return card.IsHand != isHand; });
        if (!half.IsFromOnly()) entries.push_back(std::move(half));
    }
    return entries;
}

void BattleLogValue::SetToCard(const BattleLogTargetValue& card) {
    // Both slot and card ID must match, as another card may have taken the slot since. The camp is
    // not compared, so slotted targets in one entry should belong to one side.
    const auto sameUnit = std::ranges::find_if(_toCard, [&](const BattleLogTargetValue& known) {
        return card.FieldIndex >= 0 && known.FieldIndex == card.FieldIndex && known.CardID == card.CardID;
    });
    if (sameUnit != _toCard.end()) return sameUnit->UpdateValue(card);
    _toCard.push_back(card);
}

std::string BattleLogValue::GetArrowSpriteName() const {
    if (IsFromOnly()) return {};
    // The side comes from the source card when there is one: an attack by kMy gives
    // "AttackPlayer", and any other event by the enemy gives "EffectEnemy".
    return std::string(_eventKind == EventKind::kAttack ? "Attack" : "Effect") +
           (GetCamp() == PlayerCamp::kMy ? "Player" : "Enemy");
}

std::string BattleLogValue::GetClassEffectSpriteName() const {
    if (IsFromOnly()) return {};
    switch (_eventKind) {
        case EventKind::kSelect: return "Sev";
        case EventKind::kCombo: return "Combo";
        case EventKind::kEvolution: return "Lume";
        case EventKind::kSuccess: return "GeshPer";
        case EventKind::kFailure: return "GeshMiss";
        case EventKind::kChargeRelease: return "Brum";
        default: return {};
    }
}

}  // namespace veltrune
