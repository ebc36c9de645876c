#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/model/snapshot/battle_snapshots.h"
#include "data/master/card_master.h"

namespace veltrune {

class FieldCardController;
class FieldCharacterModel;
struct SupportTrashSummonMasterValue;

/// One card in the trash.
class PlayerTrashEntity {
public:
    PlayerTrashEntity(CardMasterValue::Ptr card, SupportMasterValue::Ptr support, int toTrashCount)
        : _cardMasterRecord(std::move(card)), _supportMasterRecord(std::move(support)), _toTrashCount(toTrashCount) {}

    const CardMasterValue::Ptr& CardMasterRecord() const { return _cardMasterRecord; }
    /// This trip included.
    int ToTrashCount() const { return _toTrashCount; }
    /// What the unit takes along when it is summoned from here: copies that say how often they apply.
    std::vector<SupportMasterValue::Ptr> GetSupports() const;
    int CalculateSoul() const;
    int CalculateSacrificeSoul() const;

private:
    friend class PlayerTrash;

    int SupportMultiplier() const;

    CardMasterValue::Ptr _cardMasterRecord;
    /// The unit's ability that works from the trash, if it has one.
    SupportMasterValue::Ptr _supportMasterRecord;
    int _toTrashCount;
};

/// A player's discard pile, oldest card first.
class PlayerTrash : public BattleSnapshotInterface<PlayerTrashSnapshot> {
public:
    struct SoulTotal {
        int total = 0;
        int16_t totalCount = 0;
    };
    struct Sacrifice {
        int total = 0;
        std::vector<PlayerTrashEntity> targetUnits;
    };

    virtual ~PlayerTrash() = default;

    /// `toTrashCount` is the number of earlier trips.
    void Add(CardMasterValue::Ptr cardMasterRecord, int toTrashCount);
    /// An unknown id adds nothing.
    void Add(uint32_t cardId, int toTrashCount);
    void Add(const FieldCardController& card);
    /// The unit alone, without its equipment.
    void Add(const FieldCharacterModel& character);

    const std::vector<PlayerTrashEntity>& Entities() const { return _entities; }
    /// Positions in the pile. Rarity 0 is any.
    std::vector<int> Search(CardKind kind, int rarity) const;
    /// Over the cards that the row could summon, or over all units.
    SoulTotal GetTotalUnitSoul(const SupportTrashSummonMasterValue* trashMaster = nullptr) const;
    SoulTotal GetTotalSacrificeUnitSoul() const;

    /// Takes out the units that the row summons.
    std::vector<PlayerTrashEntity> PopCards(const SupportTrashSummonMasterValue& masterValue,
                                            const CardMaster& cardMaster = CardMaster::Instance());
    /// The sacrificed units stay in the trash, as its newest cards and with one more trip counted.
    Sacrifice SacrificeRandomUnit(int count);

    void MakeToSnapshot(PlayerTrashSnapshot& snapshot) const override;
    void InitFromSnapshot(const PlayerTrashSnapshot& snapshot);

private:
    std::vector<int> PositionsWhere(const std::function<bool(const CardMasterValue&)>& matches) const;
    SoulTotal Sum(const std::vector<int>& positions, int (PlayerTrashEntity::*soul)() const) const;
    std::vector<PlayerTrashEntity> PopRandomLowestUnits(size_t count, int rarity);
    std::vector<PlayerTrashEntity> PopRandomCards(CardKind kind, size_t count, int rarity);

    std::vector<PlayerTrashEntity> _entities;
};

}  // namespace veltrune
