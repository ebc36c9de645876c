/*
 * Gathers an action in _tmpLog and moves it, when complete, to _allLog as shared constant entries.
 * SetTmpLog opens an entry, SetTmpLogFromCard and SetTmpLogToCard fill it, and PushLog stores it
 * and reports through _logPushCallback. Without an open entry the two filling calls change
 * nothing. SetAndPushLog makes the whole run in one call, and SetSlipDamageLog builds on it.
 */
#include "battle/ui/log/battle_log_manager.h"

#include <algorithm>
#include <cstdlib>

#include "battle/model/field_character_controller.h"

namespace veltrune {
namespace {

using Side = BattleLogTargetValue::Side;

// The targets of an entry share camp and place, hand or not, and the first one stands for them
// all. An entry without targets takes any, and has to be ruled out before front() is called.
bool Accepts(const BattleLogValue& entry, const BattleLogTargetValue& target) {
    if (entry.IsFromOnly()) return true;
    const BattleLogTargetValue& first = entry.GetToCard().front();
    return first.IsHand == target.IsHand && first.camp == target.camp;
}

bool SaysSomething(const BattleLogValue& entry) {
    const auto& source = entry.GetFromCard();
    return source && (source->IsChangedSoul || !entry.IsFromOnly());
}

}  // namespace

BattleLogValue::Ptr BattleLogManager::GetLog(int index) const {
    return index >= 0 && index < GetLogCount() ? _allLog[index] : nullptr;
}

void BattleLogManager::SetTmpLog(EventKind eventKind) {
    // An entry that is already open stays as it is, with its own event kind.
    if (_tmpLog.empty()) _tmpLog.push_back(BattleLogValue::CreateCard(eventKind));
}

void BattleLogManager::SetTmpLogEventKind(EventKind eventKind) {
    for (BattleLogValue& entry : _tmpLog) entry.SetEventKind(eventKind);
}

BattleLogValue::EventKind BattleLogManager::GetTmpLogEventKind() const {
    return _tmpLog.empty() ? EventKind::kNone : _tmpLog.front().GetEventKind();
}

void BattleLogManager::SetTmpLogFromCard(PlayerCamp camp, uint32_t cardId, int soul, int variableSoul, bool isHand,
                                         bool isChangedSoul, int fieldIndex) {
    // An amount other than 0 sets the changed flag even when the caller passed false.
    const BattleLogTargetValue source{
        Side::kFrom, camp, cardId, soul, variableSoul, isHand, isChangedSoul || variableSoul != 0, fieldIndex};
    for (BattleLogValue& entry : _tmpLog) {
        // The first source stays; a later call does not overwrite it.
        if (!entry.GetFromCard()) entry.SetFromCard(source);
    }
}

void BattleLogManager::SetTmpLogToCard(PlayerCamp camp, uint32_t cardId, int soul, int variableSoul, bool isHand,
                                       bool isChangedSoul, int fieldIndex) {
    const BattleLogTargetValue target{
        Side::kTo, camp, cardId, soul, variableSoul, isHand, isChangedSoul || variableSoul != 0, fieldIndex};
    // A target that does not fit opens a second entry with the same source. After a target on the
    // opponent's field, one in the local hand goes to the copy, whose targets have been cleared.
    if (_tmpLog.size() == 1 && !Accepts(_tmpLog.front(), target)) {
        _tmpLog.push_back(_tmpLog.front());
        _tmpLog.back().ClearToCard();
    }
    for (BattleLogValue& entry : _tmpLog) {
        if (Accepts(entry, target)) entry.SetToCard(target);
    }
}

void BattleLogManager::ResetTmpLogIfMeaningless() {
    if (std::ranges::none_of(_tmpLog, SaysSomething)) ResetTmpLog();
}

void BattleLogManager::PushLog() {
    bool hasStored = false;
    // The list is emptied before the callback runs, so a listener can begin a new entry. The |=
    // stores every entry, where a short-circuiting || would skip those after the first success.
    for (const BattleLogValue& entry : std::exchange(_tmpLog, {})) hasStored |= PushLog(entry);
    if (hasStored) Call(_logPushCallback);
}

bool BattleLogManager::PushLog(const BattleLogValue& entry) {
    const bool hasSource = entry.GetFromCard() && entry.GetFromCard()->CardID != 0;
    // An action row reads its source without a test, so a card entry lacking one is kept out of
    // the log. Other kinds pass without a source.
    if (entry.GetKind() == BattleLogValue::Kind::kCard && !hasSource) return false;

    for (BattleLogValue& piece : BattleLogValue::TrySeparate(entry))
        _allLog.push_back(std::make_shared<const BattleLogValue>(std::move(piece)));
    return true;
}

void BattleLogManager::SetAndPushLog(EventKind eventKind, PlayerCamp fromCamp, uint32_t fromCardId, int fromSoul,
                                     int fromVariableSoul, bool fromIsHand, bool fromIsChangedSoul, PlayerCamp toCamp,
                                     uint32_t toCardId, int toSoul, int toVariableSoul, bool toIsHand,
                                     bool toIsChangedSoul) {
    // Leaving this early keeps an id of 0 from opening an entry or pushing one that is already
    // open.
    if (fromCardId == 0) return;
    SetTmpLog(eventKind);
    SetTmpLogFromCard(fromCamp, fromCardId, fromSoul, fromVariableSoul, fromIsHand, fromIsChangedSoul);
    if (toCardId != 0) SetTmpLogToCard(toCamp, toCardId, toSoul, toVariableSoul, toIsHand, toIsChangedSoul);
    PushLog();
}

void BattleLogManager::SetSlipDamageLog(const FieldCharacterController& unit, int slipDamage) {
    const int damage = std::abs(slipDamage);
    // The damage is added back to give the soul before it: a unit now at 4 after a slip of 3 is
    // logged with soul 7 and change -3. The sign of slipDamage does not matter.
    SetAndPushLog(EventKind::kNone, unit.GetPlayerCamp(), unit.GetCardId(), unit.GetNowSoul() + damage, -damage, false,
                  false);
}

}  // namespace veltrune
