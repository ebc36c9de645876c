/*
 * Keeps a player's trash as a list of entities, each joining a card row with its support from the
 * trash and its number of trips there. Cards enter at the back through the Add overloads, which
 * all end in the one that takes a row. Searches give positions in the list, which the totals read
 * and the pops pass to TakeOut; a position holds good only until the list changes. Snapshots store
 * ids and trip counts, from which the list is rebuilt.
 */
#include "battle/model/player/player_trash.h"

#include <algorithm>

#include "battle/model/field_character_model.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/piles.h"
#include "data/master/support_rule_masters.h"

namespace veltrune {
namespace {

constexpr int kAnyRarity = 0;

}  // namespace

// Reads the support record unchecked, so callers must first make sure that there is one. After
// three trips the result is 3 for a support that multiplies and 1 for one that does not.
int PlayerTrashEntity::SupportMultiplier() const {
    return _supportMasterRecord->_isMultiplyFromToTrashCount ? _toTrashCount : 1;
}

std::vector<SupportMasterValue::Ptr> PlayerTrashEntity::GetSupports() const {
    if (!_supportMasterRecord) return {};
    // The summon reads the count later, when another copy of the card may have been taken out too.
    const SupportMasterValue::Ptr support = _supportMasterRecord->Clone();
    // Sets the multiplier, not the plain trip count: a support that does not multiply gets 1
    // however often its card has been here.
    support->SetToTrashCount(SupportMultiplier());
    return {support};
}

// A unit of soul 2 whose multiplying support gives 1 is worth 2 + 1 * 3 = 5 after three trips, and
// 3 if the support does not multiply. Other kinds of card are worth 0.
int PlayerTrashEntity::CalculateSoul() const {
    if (!_cardMasterRecord->IsCharacter()) return 0;
    return _cardMasterRecord->GetSoul() +
           (_supportMasterRecord ? _supportMasterRecord->_soul * SupportMultiplier() : 0);
}

int PlayerTrashEntity::CalculateSacrificeSoul() const {
    // Checked here too, because the 0 that CalculateSoul gives for other cards would not keep
    // their character data from being read below.
    if (!_cardMasterRecord->IsCharacter()) return 0;
    return CalculateSoul() + _cardMasterRecord->GetCharacterData()->_sacrificeBonus;
}

void PlayerTrash::Add(CardMasterValue::Ptr cardMasterRecord, int toTrashCount) {
    SupportMasterValue::Ptr support;
    if (cardMasterRecord->IsCharacter()) {
        const uint32_t supportId = cardMasterRecord->GetCharacterData()->GetSupportIdFromTrigger(
            false, CharacterTrigger::kEnteredTrash, CardCategory::kNone);
        if (supportId != 0) support = SupportMaster::Instance().GetValueFromPrimaryKey(supportId);
    }
    // The caller passes earlier trips, so a card that comes for the first time with 0 is stored
    // with 1.
    _entities.emplace_back(std::move(cardMasterRecord), std::move(support), toTrashCount + 1);
}

void PlayerTrash::Add(uint32_t cardId, int toTrashCount) {
    if (const CardMasterValue::Ptr row = CardMaster::Instance().TryGetValue(cardId)) Add(row, toTrashCount);
}

void PlayerTrash::Add(const FieldCardController& card) { Add(card.GetCardId(), card.GetToTrashCount()); }

void PlayerTrash::Add(const FieldCharacterModel& character) {
    Add(character.GetCardMaster(), character.GetToTrashCount());
}

std::vector<int> PlayerTrash::Search(CardKind kind, int rarity) const {
    return PositionsWhere([=](const CardMasterValue& card) {
        return card.GetKind() == kind && (rarity == kAnyRarity || static_cast<int>(card.GetRarity()) == rarity);
    });
}

// Positions come out in ascending order, oldest card first.
std::vector<int> PlayerTrash::PositionsWhere(const std::function<bool(const CardMasterValue&)>& matches) const {
    std::vector<int> positions;
    for (int i = 0; i < std::ssize(_entities); ++i) {
        if (matches(*_entities[i]._cardMasterRecord)) positions.push_back(i);
    }
    return positions;
}

PlayerTrash::SoulTotal PlayerTrash::Sum(const std::vector<int>& positions,
                                        int (PlayerTrashEntity::*soul)() const) const {
    // Counts every position, including cards whose soul is 0.
    SoulTotal sum{.totalCount = static_cast<int16_t>(positions.size())};
    for (const int position : positions) sum.total += (_entities[position].*soul)();
    return sum;
}

PlayerTrash::SoulTotal PlayerTrash::GetTotalUnitSoul(const SupportTrashSummonMasterValue* trashMaster) const {
    // A card id in the row takes precedence and its rarity is then ignored. Without one, units of
    // the row's rarity count, or all units when there is no row.
    const std::vector<int> positions =
        trashMaster && trashMaster->_cardId != 0
            ? PositionsWhere([=](const CardMasterValue& card) { return card._cardId == trashMaster->_cardId; })
            : Search(CardKind::kCharacter, trashMaster ? trashMaster->_cardRarity : kAnyRarity);
    return Sum(positions, &PlayerTrashEntity::CalculateSoul);
}

PlayerTrash::SoulTotal PlayerTrash::GetTotalSacrificeUnitSoul() const {
    return Sum(Search(CardKind::kCharacter, kAnyRarity), &PlayerTrashEntity::CalculateSacrificeSoul);
}

std::vector<PlayerTrashEntity> PlayerTrash::PopCards(const SupportTrashSummonMasterValue& masterValue,
                                                     const CardMaster& cardMaster) {
    const size_t count = masterValue._numberOfSummon;
    if (masterValue._cardId == 0) {
        return masterValue._isLowest ? PopRandomLowestUnits(count, masterValue._cardRarity)
                                     : PopRandomCards(CardKind::kCharacter, count, masterValue._cardRarity);
    }
    // Matching goes by contents id, so cards with different card ids but the same contents id are
    // taken alike.
    const uint32_t contentsId = cardMaster.GetValueFromPrimaryKey(masterValue._cardId)->_contentsId;
    std::vector<int> positions =
        PositionsWhere([=](const CardMasterValue& card) { return card._contentsId == contentsId; });
    // Keeps the oldest matches, and at least one even for a count of 0. The outer minimum stops
    // resize from growing the list, which would add position 0 as a false match.
    positions.resize(std::min(positions.size(), std::max<size_t>(count, 1)));
    return TakeOut(_entities, positions);
}

std::vector<PlayerTrashEntity> PlayerTrash::PopRandomLowestUnits(size_t count, int rarity) {
    std::vector<int> positions = Search(CardKind::kCharacter, rarity);
    // Taking the minimum of an empty range is undefined, so this must come first.
    if (positions.empty()) return {};
    const auto soulAt = [this](int position) { return _entities[position].CalculateSoul(); };
    const int lowest = soulAt(std::ranges::min(positions, {}, soulAt));
    // Only units tied for the lowest soul stay. With souls 3, 1, 1 and 4, a count of 1 picks one
    // of the two 1s, and a count of 3 still takes just those two.
    std::erase_if(positions, [&](int position) { return soulAt(position) != lowest; });
    KeepRandom(positions, count);
    return TakeOut(_entities, positions);
}

std::vector<PlayerTrashEntity> PlayerTrash::PopRandomCards(CardKind kind, size_t count, int rarity) {
    std::vector<int> positions = Search(kind, rarity);
    KeepRandom(positions, count);
    return TakeOut(_entities, positions);
}

PlayerTrash::Sacrifice PlayerTrash::SacrificeRandomUnit(int count) {
    // All units are taken out before any goes back, so none can be picked twice.
    Sacrifice sacrifice{.targetUnits = PopRandomCards(CardKind::kCharacter, std::max(count, 0), kAnyRarity)};
    for (PlayerTrashEntity& unit : sacrifice.targetUnits) {
        // The soul is added up before the new trip is counted, so a multiplying support applies
        // with its old count. The entity goes back directly and not through Add, which would look
        // up its support again.
        sacrifice.total += unit.CalculateSacrificeSoul();
        ++unit._toTrashCount;
        _entities.push_back(unit);
    }
    return sacrifice;
}

void PlayerTrash::MakeToSnapshot(PlayerTrashSnapshot& snapshot) const {
    snapshot.mementoes.clear();
    for (const PlayerTrashEntity& entity : _entities) {
        const uint32_t supportId = entity._supportMasterRecord ? entity._supportMasterRecord->_supportId : 0;
        snapshot.mementoes.push_back({entity._cardMasterRecord->_cardId, supportId, entity._toTrashCount});
    }
}

void PlayerTrash::InitFromSnapshot(const PlayerTrashSnapshot& snapshot) {
    _entities.clear();
    for (const auto& [cardId, supportId, toTrashCount] : snapshot.mementoes) {
        if (cardId == 0) continue;
        // The count is stored as it stands, without the extra trip that Add counts, so saving and
        // loading leaves it unchanged.
        _entities.emplace_back(CardMaster::Instance().GetValueFromPrimaryKey(cardId),
                               supportId != 0 ? SupportMaster::Instance().GetValueFromPrimaryKey(supportId) : nullptr,
                               toTrashCount);
    }
}

}  // namespace veltrune
