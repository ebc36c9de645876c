#pragma once

#include <cstdint>
#include <vector>

#include "battle/ui/log/battle_log_value.h"
#include "engine/base/action.h"
#include "framework/singleton.h"

namespace veltrune {

class FieldCharacterController;

/// What has happened in this battle. A rule event opens a temporary entry, names its cards while it resolves, and
/// pushes it when it ends. Stored entries never change.
class BattleLogManager : public Singleton<BattleLogManager> {
public:
    using EventKind = BattleLogValue::EventKind;

    int GetLogCount() const { return static_cast<int>(_allLog.size()); }
    /// Null when there is none at that index.
    BattleLogValue::Ptr GetLog(int index) const;
    /// Runs when `PushLog()` has stored something.
    void SetCallbackLogPush(Action action) { _logPushCallback = std::move(action); }

    /// Opens an entry. If one is open already, that one goes on collecting.
    void SetTmpLog(EventKind eventKind);
    void SetTmpLogEventKind(EventKind eventKind);
    EventKind GetTmpLogEventKind() const;
    /// The first source named wins. Pass -1 for no soul, or no slot.
    void SetTmpLogFromCard(PlayerCamp camp, uint32_t cardId, int soul = -1, int variableSoul = 0, bool isHand = false,
                           bool isChangedSoul = false, int fieldIndex = -1);
    /// Targets are grouped by side, and by hand or board. An action logs its first two groups.
    void SetTmpLogToCard(PlayerCamp camp, uint32_t cardId, int soul = -1, int variableSoul = 0, bool isHand = false,
                         bool isChangedSoul = false, int fieldIndex = -1);
    /// Drops what is open unless it has a target, or changed its source.
    void ResetTmpLogIfMeaningless();
    void ResetTmpLog() { _tmpLog.clear(); }

    /// Stores what is open, and closes it.
    void PushLog();
    /// False for an action without a source, which is not stored.
    bool PushLog(const BattleLogValue& entry);

    /// A whole entry at once. A `toCardId` of 0 means no target.
    void SetAndPushLog(EventKind eventKind, PlayerCamp fromCamp, uint32_t fromCardId, int fromSoul,
                       int fromVariableSoul, bool fromIsHand, bool fromIsChangedSoul,
                       PlayerCamp toCamp = PlayerCamp::kMy, uint32_t toCardId = 0, int toSoul = -1,
                       int toVariableSoul = 0, bool toIsHand = false, bool toIsChangedSoul = false);
    /// After the unit has taken the damage, which may have either sign.
    void SetSlipDamageLog(const FieldCharacterController& unit, int slipDamage);

private:
    std::vector<BattleLogValue::Ptr> _allLog;
    /// One entry for each group of targets; empty while none is open.
    std::vector<BattleLogValue> _tmpLog;
    Action _logPushCallback;
};

}  // namespace veltrune
