#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/snapshot/record.h"
#include "shared/player_camp.h"

namespace veltrune {

struct BattleLogTargetValueSnapshot;
struct BattleLogValueSnapshot;

/// One card inside an entry of the battle log.
struct BattleLogTargetValue {
    enum class Side { kNone, kFrom, kTo };

    static BattleLogTargetValue CreateFromSnapshot(const BattleLogTargetValueSnapshot& record);
    void MakeToSnapshot(BattleLogTargetValueSnapshot& record) const;

    /// Absorbs another hit on the same card.
    void UpdateValue(const BattleLogTargetValue& other);
    /// A target in the opponent's hand stays face down.
    bool CanView() const { return camp == PlayerCamp::kMy || _side == Side::kFrom || !IsHand; }
    bool IsDeath() const { return VariableSoul < 0 && Soul + VariableSoul < 1; }

    Side _side = Side::kNone;
    PlayerCamp camp = PlayerCamp::kMy;
    uint32_t CardID = 0;
    /// Before the action; negative when none was given.
    int Soul = -1;
    int VariableSoul = 0;
    bool IsHand = false;
    bool IsChangedSoul = false;
    /// -1 without a slot. It is not saved.
    int FieldIndex = -1;
};

/// An entry of the battle log: an action, the end of a turn, or the soul totals after it.
class BattleLogValue final : public BattleSnapshotInterface<BattleLogValueSnapshot> {
public:
    using Ptr = std::shared_ptr<const BattleLogValue>;

    enum class Kind { kCard, kTurn, kSoul };
    enum class EventKind { kNone, kUsual, kAttack, kSelect, kCombo, kEvolution, kSuccess, kFailure, kChargeRelease };

    /// What the detail frame can lay out.
    static constexpr size_t kTargetMax = 8;

    static BattleLogValue CreateCard(EventKind eventKind);
    static BattleLogValue CreateTurn(PlayerCamp camp);
    static BattleLogValue CreateSoul(int mySoul, int enemySoul);
    static BattleLogValue CreateFromSnapshot(const BattleLogValueSnapshot& record);
    void MakeToSnapshot(BattleLogValueSnapshot& record) const override;

    /// The entry itself or, when it is crowded, one with its board targets and one with its hand targets.
    static std::vector<BattleLogValue> TrySeparate(const BattleLogValue& entry);

    Kind GetKind() const { return _kind; }
    EventKind GetEventKind() const { return _eventKind; }
    void SetEventKind(EventKind eventKind) { _eventKind = eventKind; }
    PlayerCamp GetCamp() const { return _fromCard ? _fromCard->camp : _playerCamp; }
    int GetMySoul() const { return _mySoul; }
    int GetEnemySoul() const { return _enemySoul; }

    const std::optional<BattleLogTargetValue>& GetFromCard() const { return _fromCard; }
    void SetFromCard(const BattleLogTargetValue& card) { _fromCard = card; }
    const std::vector<BattleLogTargetValue>& GetToCard() const { return _toCard; }
    /// Hits on one unit add up; cards without a slot are listed once for each hit.
    void SetToCard(const BattleLogTargetValue& card);
    void ClearToCard() { _toCard.clear(); }
    bool IsFromOnly() const { return _toCard.empty(); }

    /// Both are empty for an entry without targets.
    std::string GetArrowSpriteName() const;
    std::string GetClassEffectSpriteName() const;

private:
    Kind _kind = Kind::kCard;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    int _mySoul = 0;
    int _enemySoul = 0;
    std::optional<BattleLogTargetValue> _fromCard;
    std::vector<BattleLogTargetValue> _toCard;
    EventKind _eventKind = EventKind::kNone;
};

}  // namespace veltrune
