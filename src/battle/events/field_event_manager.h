#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/events/field_event_base.h"
#include "battle/events/field_event_queue.h"
#include "battle/events/field_event_stack_equipments.h"
#include "framework/singleton.h"

namespace veltrune {

/// Runs the rules: every action of a battle is queued here, and carried out by the handler of its kind, one at a time.
class FieldEventManager : public Singleton<FieldEventManager> {
public:
    using Kind = FieldEventModel::Kind;
    using RouletteResult = ClassAbility::Roulette::Result;

    FieldEventManager();

    /// Called every frame. Starts events until one has to wait for something.
    void EventStart();
    bool IsIdle() const;
    /// Whether an event runs or waits.
    bool IsEvent() const { return !IsIdle() || _eventQueue.Count() > 0; }
    bool IsSelectEvent() const { return IsBusy(Kind::kSelect); }
    bool IsFieldCharacterSelect() const { return IsBusy(Kind::kFieldCharacterSelect); }
    template <class Handler = FieldEventBase>
    Ref<Handler> GetProcData(Kind kind) const {
        return dynamic_cast<Handler*>(_procList.at(static_cast<size_t>(kind)).get());
    }
    void SetEventAvailable(bool available) { _eventQueue.SetAvailable(available); }
    /// Before the manager is replaced in a battle that is given up: takes away the choices that wait for the player,
    /// and leaves the running events to end no more. The replaced manager lives on until the scene changes.
    void EventCancel();
    FieldEventStackEquipments& StackEquipments() { return _stackEquipments; }
    /// How many events of that kind have started.
    int StartedCount(Kind kind) const { return _startedCounts.at(static_cast<size_t>(kind)); }

    // Plays. A main event takes its turn; any other runs next.

    void Summon(uint32_t cardId, int fieldIndex, PlayerCamp playerCamp, bool mainEvent, bool isCombo, bool isHand,
                SupportMasterList transferSupports = {}, bool isFromDeck = false, bool isFromHandSupport = false,
                bool isSummonedFromTrash = false, bool isPlayVoice = true);
    void UseSupport(uint32_t cardId, int fieldIndex, PlayerCamp playerCamp, int selectedIndex, bool mainEvent,
                    bool isCombo, SupportMasterList transferSupports = {});
    /// Queues nothing when the support's run condition fails.
    void UseSupportFromSupportId(uint32_t supportId, int fieldIndex, PlayerCamp playerCamp, int selectedIndex,
                                 bool mainEvent, bool isCombo, int effectFieldIndex = -1,
                                 int supportEndEquipmentFieldIndex = -1,
                                 std::optional<SupportTransferModel> transferModel = std::nullopt,
                                 uint32_t usingCardId = 0, CharacterTrigger usingTrigger = CharacterTrigger::kNone,
                                 RouletteResult rouletteResult = RouletteResult::kNone);
    /// Equipment that the unit wears now breaks first.
    void UseEquipment(uint32_t cardId, int fieldIndex, PlayerCamp playerCamp, bool mainEvent, bool isCombo);
    void Attack(int fieldIndex, int attackTargetFieldIndex, bool useAttackSupport);
    void Trick(const TrickEventModel& eventModel) { Enqueue(FieldEventQueue::kPriorityDefault, eventModel); }
    void Dignity(const DignityEventModel& eventModel) { Enqueue(FieldEventQueue::kPriorityDefault, eventModel); }
    void Trap(const TrapEventModel& eventModel) { Enqueue(FieldEventQueue::kPrioritySlow, eventModel); }

    // The opponent's actions

    void UseCard(const UseCardEventModel& eventModel) { Enqueue(FieldEventQueue::kPriorityOpponent, eventModel); }
    void EnemyAttack(int fieldIndex, int attackTargetFieldIndex);
    void EnemyEvolution(uint32_t cardId, int fieldIndex, int targetFieldIndex);

    // Supports of units. One that cannot be used now is not queued.

    static bool CheckUseCharacterSupport(uint32_t supportId, int characterFieldIndex);
    /// What the units on both sides do when the turn of the side on turn ends, after the events that wait.
    void UseTurnEndSupports();
    void UseCharacterSupport(int characterFieldIndex, int targetFieldIndex, uint32_t cardId, uint32_t supportId,
                             int selectedIndex, bool isCombo, int upperNum = 0, int priority = 0);
    /// The forced form, which runs even if the unit has died by then.
    bool UseCharacterSupport(int characterFieldIndex, int targetFieldIndex, int selectedIndex, uint32_t supportId,
                             bool isCombo, uint32_t cardId, int soul, int upperNum = 0);
    bool UseCharacterSupportMultiSelect(int characterFieldIndex, int targetFieldIndex, int secondTargetFieldIndex,
                                        uint32_t cardId, uint32_t supportId, uint32_t secondSupportId,
                                        int selectedIndex, bool isCombo);

    // Follow-ups and choices, which run next

    void Draw(const DrawEventModel& model) { EnqueueNext(model); }
    void SearchCard(const SearchCardEventModel& eventModel) { EnqueueNext(eventModel); }
    void Discard(const DiscardEventModel& eventModel) { EnqueueNext(eventModel); }
    void Sacrifice(const SacrificeEventModel& eventModel) { EnqueueNext(eventModel); }
    void BreakEquipment(const BreakEquipmentEventModel& eventModel) { EnqueueNext(eventModel); }
    void Evolution(uint32_t cardId, int fieldIndex);
    void CardTransform(uint32_t cardId, int fieldIndex);
    void FieldToHand(uint32_t cardId, PlayerCamp playerCamp, int fieldIndex);
    void CollectCharacter(uint32_t supportId, int fieldIndex, int senderFieldIndex, PlayerCamp playerCamp,
                          bool isCombo = false, uint32_t usingCardId = 0);
    void CollectAllCharacter(uint32_t supportId, FieldControllerList fieldList, PlayerCamp playerCamp,
                             uint32_t usingCardId = 0, bool isCombo = false);
    void CollectEquipment(int fieldIndex);
    void CopyEquipmentFromField(int fieldIndex, std::string copyEquipmentArgs, uint32_t cannotCopyEquipmentUseSupportId,
                                PlayerCamp playerCamp);
    void RandomSummon(uint32_t supportId, std::vector<int> fieldIndexList, PlayerCamp playerCamp,
                      uint32_t usingCardID = 0, bool isCombo = false, bool isChargingRelease = false);
    /// Draws the card now and gives its id; 0, and no event, when the class has no equipment.
    uint32_t RandomEquipment(uint32_t supportId, int fieldIndex, PlayerCamp playerCamp, CardClass targetClass);
    /// The ids are joined by ":".
    void CardSelect(Ref<FieldCardController> originalCard, const std::string& selectSummonCardIds,
                    std::vector<bool> availableCards, int fieldIndex, PlayerCamp playerCamp, int selectedIndex,
                    FieldEventModel::CardCallback callback, Action cancelCallback);
    void FieldCharacterSelect(const FieldCharacterSelectEventModel& model) { EnqueueNext(model); }
    void FieldCharacterMultiSelectFromSupportId(uint32_t supportId, uint32_t secondTargetSupportId,
                                                FieldEventModel::FieldsCallback callback, Action cancelCallback);

private:
    template <class Model>
    void Enqueue(int priority, const Model& model) {
        _eventQueue.Enqueue(priority, std::make_shared<Model>(model));
    }
    template <class Model>
    void EnqueueNext(const Model& model) {
        Enqueue(FieldEventQueue::kPriorityFast, model);
    }
    static FieldEventModel Record(Kind kind, int fieldIndex, CardMasterValue::Ptr card = nullptr,
                                  PlayerCamp playerCamp = PlayerCamp::kMy, bool isCombo = false);
    bool IsBusy(Kind kind) const;
    /// False when the event did not start.
    bool Start(const FieldEventModel::Ptr& event);

    FieldEventQueue _eventQueue;
    std::array<std::unique_ptr<FieldEventBase>, FieldEventModel::kKindCount> _procList;
    std::array<int, FieldEventModel::kKindCount> _startedCounts{};
    FieldEventStackEquipments _stackEquipments;
};

}  // namespace veltrune
