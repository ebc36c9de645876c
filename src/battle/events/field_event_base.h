#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/events/field_event_model.h"
#include "engine/core/ref.h"

namespace veltrune {

class FieldCharacterController;
class ParticleBase;

/// Carries out the events of one kind. While any handler is busy, no other event starts.
///
/// A handler settles the rules when its event starts, shows the result, and ends the event exactly once. It is
/// outlived by the motions that it starts, so their callbacks go through `Bind` or `EndAction`.
class FieldEventBase : public Trackable {
public:
    using Kind = FieldEventModel::Kind;
    using RouletteResult = ClassAbility::Roulette::Result;
    enum class State { kIdle, kProc, kEnding };

    virtual ~FieldEventBase() = default;

    /// Only decides how the event is logged.
    virtual Kind GetEventKind() const { return Kind::kSummon; }
    /// True when the event has started, and will end itself now or later.
    virtual bool Proc(const FieldEventModel::Ptr& eventData) = 0;
    /// Pushes the log entry, lets the dead die, and then goes idle. A second call is logged as an error.
    virtual void EventEnd();
    /// The battle is being abandoned: take away whatever waits for the player.
    virtual void EventCancel() {}
    /// The battle is given up while the event may still run: takes away what waits for the player, and drops every
    /// callback that the event still waits for, from motions, delays and the death check. The handler outlives its
    /// manager for a while, and its event must not end on a board that the result is taking apart.
    void Abandon();

    virtual void ProcStart();
    /// For an event that did not start: drops its log entry and goes idle.
    void ProcRefused();
    /// For an event that threw: ends it if it has not ended, without waiting for what it started.
    void ProcFailed();
    bool IsIdle() const { return _state == State::kIdle; }
    /// The card that the open log entry names as its source.
    uint32_t UsingCardId() const { return _usingCardId; }
    /// `EventEnd` as a callback, for the running event only.
    Action EndAction();

    // The battle log. One entry is open at a time, and starting another meanwhile does nothing.

    void BattleLogStart(bool isCombo = false, RouletteResult rouletteResult = RouletteResult::kNone,
                        bool isEvolution = false, bool isSelect = false, bool isChargingRelease = false) const;
    static void BattleLogStart(Kind eventKind, bool isCombo = false,
                               RouletteResult rouletteResult = RouletteResult::kNone, bool isEvolution = false,
                               bool isSelect = false, bool isChargingRelease = false);
    static void BattleLogEnd();
    static void BattleLogReset();
    static void BattleLogAssignRouletteResult(RouletteResult rouletteResult);
    static void BattleLogAssignChargingRelease();
    void BattleLogSetFrom(PlayerCamp camp, uint32_t cardId, int soul = -1, int variableSoul = 0, bool isHand = false,
                          bool isChangedSoul = false, int fieldIndex = -1);
    static void BattleLogSetTo(PlayerCamp camp, uint32_t cardId, int soul = -1, int variableSoul = 0,
                               bool isHand = false, bool isChangedSoul = false, int fieldIndex = -1);
    // A null unit or card is ignored.
    void BattleLogSetFrom(const FieldCharacterController* chara, int variableSoul = 0, bool isChangedSoul = false);
    static void BattleLogSetTo(const FieldCharacterController* chara, int variableSoul = 0, bool isChangedSoul = false);
    static void BattleLogSetTo(const FieldCardController* card, int variableSoul = 0, bool isChangedSoul = false,
                               bool isHand = false);

    /// Nothing for a player without a roulette.
    static std::optional<ClassAbility::Roulette::Outcome> TryTurnRoulette(PlayerCamp playerCamp, int16_t count);
    /// Queues the supports that the side's units bind to the trigger.
    static void PullTheTriggerToSummonedUnits(PlayerCamp playerCamp, CharacterTrigger trigger, int eventPriority = 0);
    /// A particle that plays at that place and then removes itself. A missing template is logged and gives null.
    static Ref<ParticleBase> PlayParticle(const std::string& name, const Vec3& position);
    /// Null for an empty slot and for an index that is no slot.
    static Ref<FieldCharacterController> CharacterAt(int fieldIndex);
    /// Null, silently, for an index that is no slot.
    static Ref<FieldController> SlotAt(int fieldIndex);

protected:
    /// Wraps a callback so that it is skipped once the running event has ended.
    Action DuringThisEvent(Action action);

private:
    State _state = State::kIdle;
    uint32_t _usingCardId = 0;
    uint32_t _eventNumber = 0;
};

/// Names the handler of a kind, in the handler's .cpp file:
///
///     const FieldEventRegistration<FieldEventDraw> kDraw(FieldEventModel::Kind::kDraw);
struct FieldEventRegistry {
    using Factory = std::unique_ptr<FieldEventBase> (*)();
    static Factory& Of(FieldEventModel::Kind kind);
};

template <class Handler>
struct FieldEventRegistration {
    explicit FieldEventRegistration(FieldEventModel::Kind kind) {
        FieldEventRegistry::Of(kind) = []() -> std::unique_ptr<FieldEventBase> { return std::make_unique<Handler>(); };
    }
};

}  // namespace veltrune
