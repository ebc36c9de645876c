/*
 * Gives event handlers their common life cycle and the helpers they build on. ProcStart moves a
 * handler from idle to kProc, EventEnd to kEnding, and the callback of the death check back to
 * idle; a refused event returns to idle directly. Callbacks made during an event remember its
 * number, so one that comes late can't end a later event. The logging helpers all write to the
 * single open entry of the log manager, which EventEnd pushes.
 */
#include "battle/events/field_event_base.h"

#include <array>

#include "battle/events/field_event_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/log/battle_log_manager.h"
#include "engine/base/log.h"
#include "engine/core/guard.h"
#include "engine/core/type_name.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

using LogKind = BattleLogValue::EventKind;

// No result gives no kind, so that callers can fall back on another kind or leave the entry as it
// is.
std::optional<LogKind> LogKindOf(ClassAbility::Roulette::Result result) {
    if (result == ClassAbility::Roulette::Result::kNone) return std::nullopt;
    return result == ClassAbility::Roulette::Result::kHit ? LogKind::kSuccess : LogKind::kFailure;
}

}  // namespace

FieldEventRegistry::Factory& FieldEventRegistry::Of(FieldEventModel::Kind kind) {
    // A local static is built on first use, so registrations in other files may run in whatever
    // order static initialisation takes. Kinds that nobody registers keep a null factory.
    static std::array<Factory, FieldEventModel::kKindCount> factories{};
    return factories.at(static_cast<size_t>(kind));
}

void FieldEventBase::ProcStart() {
    _state = State::kProc;
    // Makes the callbacks of earlier events stale. One made during event 4 finds 5 here and does
    // nothing, even though the handler is in kProc again.
    ++_eventNumber;
}

void FieldEventBase::ProcRefused() {
    BattleLogReset();
    _state = State::kIdle;
}

void FieldEventBase::ProcFailed() {
    // Proc may have ended the event before it threw, and then there is nothing left to do. The
    // qualified call goes past overrides, so a handler's own ending can't hold up the recovery.
    if (_state == State::kProc) FieldEventBase::EventEnd();
}

void FieldEventBase::EventEnd() {
    if (_state != State::kProc) return Log::Error("{} ended an event twice", TypeName(typeid(*this)));
    // Set before the work below: a second end is refused from here on, and the handler still
    // counts as busy, so no other event starts during the death check.
    _state = State::kEnding;

    const bool hasChecked = RunGuarded("the end of an event", [this] {
        BattleLogEnd();
        Field::DeadOrAlive(Bind([this] {
            _state = State::kIdle;
            for (const PlayerCamp camp : {PlayerCamp::kMy, PlayerCamp::kEnemy}) {
                PlayerData::GetPlayerData(camp)->SetHandStatus();
            }
        }));
    });
    // After a throw the callback may never come. Without this the handler would stay busy and hold
    // up the whole queue.
    if (!hasChecked) _state = State::kIdle;
}

void FieldEventBase::Abandon() {
    // The handler's own clean-up runs before its callbacks expire. The state is left alone, so a
    // handler dropped in mid-event stays busy and EventStart starts nothing more.
    EventCancel();
    // What Bind, EndAction and DuringThisEvent made is skipped from now on.
    Expire();
}

Action FieldEventBase::EndAction() {
    return DuringThisEvent([this] { EventEnd(); });
}

Action FieldEventBase::DuringThisEvent(Action action) {
    // Bind covers a handler that is gone or abandoned. The number and the state cover one that
    // lives on but whose event is over.
    return Bind([this, number = _eventNumber, action = std::move(action)] {
        if (number == _eventNumber && _state == State::kProc) Call(action);
    });
}

void FieldEventBase::BattleLogStart(bool isCombo, RouletteResult rouletteResult, bool isEvolution, bool isSelect,
                                    bool isChargingRelease) const {
    BattleLogStart(GetEventKind(), isCombo, rouletteResult, isEvolution, isSelect, isChargingRelease);
}

void FieldEventBase::BattleLogStart(Kind eventKind, bool isCombo, RouletteResult rouletteResult, bool isEvolution,
                                    bool isSelect, bool isChargingRelease) {
    // The first match wins. An evolution played as a combo is logged as kCombo, and an attack with
    // a roulette hit as kSuccess instead of kAttack.
    const auto logKind = [&] {
        if (isCombo) return LogKind::kCombo;
        if (isEvolution) return LogKind::kEvolution;
        if (isSelect) return LogKind::kSelect;
        if (isChargingRelease) return LogKind::kChargeRelease;
        const bool isAttack = eventKind == Kind::kAttack || eventKind == Kind::kEnemyAttack;
        return LogKindOf(rouletteResult).value_or(isAttack ? LogKind::kAttack : LogKind::kNone);
    };
    BattleLogManager::Instance().SetTmpLog(logKind());
}

void FieldEventBase::BattleLogEnd() { BattleLogManager::Instance().PushLog(); }

void FieldEventBase::BattleLogReset() { BattleLogManager::Instance().ResetTmpLog(); }

void FieldEventBase::BattleLogAssignRouletteResult(RouletteResult rouletteResult) {
    if (const auto kind = LogKindOf(rouletteResult)) BattleLogManager::Instance().SetTmpLogEventKind(*kind);
}

void FieldEventBase::BattleLogAssignChargingRelease() {
    BattleLogManager::Instance().SetTmpLogEventKind(LogKind::kChargeRelease);
}

void FieldEventBase::BattleLogSetFrom(PlayerCamp camp, uint32_t cardId, int soul, int variableSoul, bool isHand,
                                      bool isChangedSoul, int fieldIndex) {
    BattleLogManager::Instance().SetTmpLogFromCard(camp, cardId, soul, variableSoul, isHand, isChangedSoul, fieldIndex);
    // Kept apart from the log entry and not cleared with it, so UsingCardId gives the last source
    // set even after a push or a reset.
    _usingCardId = cardId;
}

void FieldEventBase::BattleLogSetTo(PlayerCamp camp, uint32_t cardId, int soul, int variableSoul, bool isHand,
                                    bool isChangedSoul, int fieldIndex) {
    BattleLogManager::Instance().SetTmpLogToCard(camp, cardId, soul, variableSoul, isHand, isChangedSoul, fieldIndex);
}

void FieldEventBase::BattleLogSetFrom(const FieldCharacterController* chara, int variableSoul, bool isChangedSoul) {
    if (!chara) return;
    // The soul is read at the time of the call, so whether the entry shows the value before or
    // after a change depends on where the handler calls this.
    BattleLogSetFrom(chara->GetPlayerCamp(), chara->GetCardId(), chara->GetNowSoul(), variableSoul, /*isHand=*/false,
                     isChangedSoul, chara->GetFieldIndex());
}

void FieldEventBase::BattleLogSetTo(const FieldCharacterController* chara, int variableSoul, bool isChangedSoul) {
    if (!chara) return;
    BattleLogSetTo(chara->GetPlayerCamp(), chara->GetCardId(), chara->GetNowSoul(), variableSoul, /*isHand=*/false,
                   isChangedSoul, chara->GetFieldIndex());
}

void FieldEventBase::BattleLogSetTo(const FieldCardController* card, int variableSoul, bool isChangedSoul,
                                    bool isHand) {
    if (!card) return;
    BattleLogSetTo(card->GetPlayerCamp(), card->GetCardId(), card->GetStatusSoul(), variableSoul, isHand,
                   isChangedSoul);
}

std::optional<ClassAbility::Roulette::Outcome> FieldEventBase::TryTurnRoulette(PlayerCamp playerCamp, int16_t count) {
    ClassAbility::Roulette& roulette = PlayerData::GetPlayerData(playerCamp)->GetRoulette();
    if (!roulette.IsAvailable()) return std::nullopt;
    const RouletteResult result = roulette.Turn(count);
    // The mode is read after the turn, so the outcome tells the one that the roulette is in once
    // it has been turned.
    return ClassAbility::Roulette::Outcome{result, roulette.IsPremiumMode()};
}

void FieldEventBase::PullTheTriggerToSummonedUnits(PlayerCamp playerCamp, CharacterTrigger trigger, int eventPriority) {
    for (const Ref<FieldController>& slot : Field::GetField(playerCamp)->SelectFieldControllersWhereSummoned()) {
        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        const int index = slot->GetFieldIndex();
        for (const uint32_t supportId : unit->GetSupportIdsFromTrigger(trigger)) {
            // The unit's own slot serves as user, target and selected index alike. Supports that
            // can't be used now are dropped by the manager.
            FieldEventManager::Instance().UseCharacterSupport(index, index, unit->GetCardId(), supportId, index,
                                                              /*isCombo=*/false, /*upperNum=*/0, eventPriority);
        }
    }
}

Ref<ParticleBase> FieldEventBase::PlayParticle(const std::string& name, const Vec3& position) {
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name);
    if (!particle) {
        Log::Error("There is no particle {}", name);
        return nullptr;
    }
    particle->SetPosition(position);
    particle->Play();
    return particle;
}

Ref<FieldCharacterController> FieldEventBase::CharacterAt(int fieldIndex) {
    const Ref<FieldController> slot = SlotAt(fieldIndex);
    return slot ? slot->GetFieldCharacter() : nullptr;
}

Ref<FieldController> FieldEventBase::SlotAt(int fieldIndex) {
    // Both sides share one run of indices. With 5 slots a side, 0 to 9 would be valid; -1, the
    // usual mark for no slot, gives null.
    const bool isSlot = fieldIndex >= 0 && fieldIndex < 2 * Field::kFieldObjectMax;
    return isSlot ? Field::GetFieldControllerFromFieldIndex(fieldIndex) : nullptr;
}

}  // namespace veltrune
