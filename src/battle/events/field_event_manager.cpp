/*
 * Turns requests for battle actions into event records, queues them, and hands them one at a time
 * to the handler of their kind. The request methods mostly fill in a record and enqueue it, so
 * their effect comes when the handler's Proc takes the record, on a board that may have changed
 * since. Checks made here therefore judge the board at the time of the request, and handlers have
 * to look again. EventStart takes events from the queue while every handler is idle, and a
 * cancelled battle closes the queue and abandons the handlers.
 */
#include "battle/events/field_event_manager.h"

#include <algorithm>

#include "battle/events/support/support_utils.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "engine/base/log.h"
#include "engine/core/guard.h"
#include "framework/game_utils.h"

namespace veltrune {
namespace {

// Covers requests that come with a mainEvent flag. Enemy moves and turn-end supports name their
// own priority instead.
int PriorityOf(bool mainEvent) {
    return mainEvent ? FieldEventQueue::kPriorityDefault : FieldEventQueue::kPriorityFast;
}

CardMasterValue::Ptr Card(uint32_t cardId) { return CardMaster::Instance().GetValueFromPrimaryKey(cardId); }

// Lets a record carry a support where a card is expected: handlers read it through the card's
// support data. Card id 0 stands for no card behind the support.
CardMasterValue::Ptr Stub(uint32_t supportId, uint32_t cardId = 0) {
    return FieldEventModel::MakeStubCard(supportId, cardId);
}

SupportMasterValue::Ptr Support(uint32_t supportId) {
    return SupportMaster::Instance().GetValueFromPrimaryKey(supportId);
}

// The id has to exist in the support master, because the value is dereferenced unchecked. Callers
// that may hold 0, meaning no support, must drop it first.
bool CanRun(uint32_t supportId, PlayerCamp playerCamp, int fieldIndex) {
    return SupportUtils::SupportRunConditions(*Support(supportId)).CanRunnable(playerCamp, fieldIndex);
}

// Judged for the side that owns the slot, whoever asked for the support.
bool IsUsableFrom(uint32_t supportId, int fieldIndex) {
    return SupportUtils::AvailableUseSupport(*Support(supportId), Field::CampOf(fieldIndex));
}

}  // namespace

FieldEventManager::FieldEventManager() {
    for (size_t kind = 0; kind < _procList.size(); ++kind) {
        // A handler's place in the list is the value of its kind. Kinds without a factory stay
        // null, which the loops and lookups over the list allow for.
        if (const auto create = FieldEventRegistry::Of(static_cast<Kind>(kind))) _procList[kind] = create();
    }
}

void FieldEventManager::EventStart() {
    // An event that ends within its own Proc may leave all handlers idle, and then the next one
    // starts in the same call.
    while (IsIdle()) {
        const FieldEventModel::Ptr event = _eventQueue.Dequeue();
        // Stops on an empty queue, and also after an event that was refused or threw. What is
        // still queued then waits for the next call.
        if (!event || !Start(event)) return;
    }
}

bool FieldEventManager::Start(const FieldEventModel::Ptr& event) {
    const Kind kind = event->GetEventKind();
    const Ref<FieldEventBase> handler = GetProcData(kind);
    // True without a handler, so that EventStart skips the event and goes on to the next.
    if (!handler) return true;

    // Counted before Proc runs, so events that are refused or throw are included.
    ++_startedCounts.at(static_cast<size_t>(kind));
    // Has to come before Proc: the callbacks that Proc makes take the new event number, and they
    // run only in the state set here.
    handler->ProcStart();
    bool hasStarted = false;
    // A throw leaves hasStarted false, so a failed event is reported to EventStart like a refused
    // one, though its handler goes through ProcFailed and not ProcRefused.
    if (!RunGuarded(FieldEventModel::KindName(kind), [&] { hasStarted = handler->Proc(event); })) {
        handler->ProcFailed();
    } else if (!hasStarted) {
        // Legal play gets here: an earlier event may have killed this one's unit or taken its slot.
        Log::Warning("イベント {} でエラーが発生しました", FieldEventModel::KindName(kind));
        handler->ProcRefused();
    }
    return hasStarted;
}

bool FieldEventManager::IsIdle() const {
    // One busy handler is enough to hold back all kinds. Places without a handler count as idle.
    return std::ranges::all_of(_procList, [](const auto& handler) { return !handler || handler->IsIdle(); });
}

bool FieldEventManager::IsBusy(Kind kind) const {
    const Ref<FieldEventBase> handler = GetProcData(kind);
    return handler && !handler->IsIdle();
}

void FieldEventManager::EventCancel() {
    // The queue is closed first, before the handlers run clean-up code of their own.
    _eventQueue.SetAvailable(false);
    for (const std::unique_ptr<FieldEventBase>& handler : _procList) {
        if (handler) handler->Abandon();
    }
}

// Returned by value so that the caller can add the fields of its kind before the record is queued.
// What neither sets keeps the default of the model.
FieldEventModel FieldEventManager::Record(Kind kind, int fieldIndex, CardMasterValue::Ptr card, PlayerCamp playerCamp,
                                          bool isCombo) {
    FieldEventModel event(kind);
    event._fieldIndex = fieldIndex;
    event._cardMaster = std::move(card);
    event._playerCamp = playerCamp;
    event._isCombo = isCombo;
    return event;
}

// The slot is not checked here. An earlier event may still fill or free it, so the handler has to
// judge it when the event starts.
void FieldEventManager::Summon(uint32_t cardId, int fieldIndex, PlayerCamp playerCamp, bool mainEvent, bool isCombo,
                               bool isHand, SupportMasterList transferSupports, bool isFromDeck, bool isFromHandSupport,
                               bool isSummonedFromTrash, bool isPlayVoice) {
    FieldEventModel event = Record(Kind::kSummon, fieldIndex, Card(cardId), playerCamp, isCombo);
    event._isHand = isHand;
    event._transferSupports = std::move(transferSupports);
    event._isFromDeck = isFromDeck;
    event._isFromHandSupport = isFromHandSupport;
    event._isSummonedFromTrash = isSummonedFromTrash;
    event._isVoicePlay = isPlayVoice;
    Enqueue(PriorityOf(mainEvent), event);
}

void FieldEventManager::UseSupport(uint32_t cardId, int fieldIndex, PlayerCamp playerCamp, int selectedIndex,
                                   bool mainEvent, bool isCombo, SupportMasterList transferSupports) {
    FieldEventModel event = Record(Kind::kSupport, fieldIndex, Card(cardId), playerCamp, isCombo);
    event._targetSelectIndex = selectedIndex;
    event._effectFieldIndex = -1;
    event._transferSupports = std::move(transferSupports);
    Enqueue(PriorityOf(mainEvent), event);
}

void FieldEventManager::UseSupportFromSupportId(uint32_t supportId, int fieldIndex, PlayerCamp playerCamp,
                                                int selectedIndex, bool mainEvent, bool isCombo, int effectFieldIndex,
                                                int supportEndEquipmentFieldIndex,
                                                std::optional<SupportTransferModel> transferModel, uint32_t usingCardId,
                                                CharacterTrigger usingTrigger, RouletteResult rouletteResult) {
    // The conditions are tested when the support is requested. One that fails is dropped without a
    // word to the caller.
    if (!CanRun(supportId, playerCamp, fieldIndex)) return;
    FieldEventModel event = Record(Kind::kSupport, fieldIndex, Stub(supportId), playerCamp, isCombo);
    event._targetSelectIndex = selectedIndex;
    event._effectFieldIndex = effectFieldIndex;
    event._supportEndEquipmentFieldIndex = supportEndEquipmentFieldIndex;
    event._supportTransferData = transferModel;
    // The card in this record is a stub, so the id of the card that set off the support travels
    // separately. It may be 0, as for a unit's own supports on being equipped.
    event.SetUsingCardID(usingCardId);
    event.SetTriggerUsingSupport(usingTrigger);
    event.SetRouletteResult(rouletteResult);
    Enqueue(PriorityOf(mainEvent), event);
}

void FieldEventManager::UseEquipment(uint32_t cardId, int fieldIndex, PlayerCamp playerCamp, bool mainEvent,
                                     bool isCombo) {
    const Ref<FieldCharacterController> unit = FieldEventBase::CharacterAt(fieldIndex);
    // A unit that already carries equipment has it broken by an event of its own, requested before
    // the new card is queued. An equipped unit in slot 2 leads to two events, a bare one to the
    // equipment alone. An empty slot is queued too, and the equipment handler ends that event at
    // once.
    if (unit && unit->IsEquipment()) BreakEquipment(BreakEquipmentEventModel(fieldIndex));
    Enqueue(PriorityOf(mainEvent), Record(Kind::kEquipment, fieldIndex, Card(cardId), playerCamp, isCombo));
}

// The record holds the attacker's slot and the target's but no card and no camp, so these keep
// their defaults.
void FieldEventManager::Attack(int fieldIndex, int attackTargetFieldIndex, bool useAttackSupport) {
    FieldEventModel event = Record(Kind::kAttack, fieldIndex);
    event._targetFieldIndex = attackTargetFieldIndex;
    event._useSupport = useAttackSupport;
    Enqueue(FieldEventQueue::kPriorityDefault, event);
}

// Filled like Attack, but with a kind and a priority of its own, and without the choice of using
// an attack support.
void FieldEventManager::EnemyAttack(int fieldIndex, int attackTargetFieldIndex) {
    FieldEventModel event = Record(Kind::kEnemyAttack, fieldIndex);
    event._targetFieldIndex = attackTargetFieldIndex;
    Enqueue(FieldEventQueue::kPriorityOpponent, event);
}

void FieldEventManager::EnemyEvolution(uint32_t cardId, int fieldIndex, int targetFieldIndex) {
    FieldEventModel event = Record(Kind::kEnemyEvolution, fieldIndex, Card(cardId));
    event._targetFieldIndex = targetFieldIndex;
    Enqueue(FieldEventQueue::kPriorityOpponent, event);
}

// Tests both whether the side may use the support and whether its run conditions hold. Both
// UseCharacterSupport overloads pass through here, so they accept the same supports.
bool FieldEventManager::CheckUseCharacterSupport(uint32_t supportId, int characterFieldIndex) {
    return IsUsableFrom(supportId, characterFieldIndex) &&
           CanRun(supportId, Field::CampOf(characterFieldIndex), characterFieldIndex);
}

// Units of both sides take part, each by its own trigger. When the turn of kMy ends, its units
// answer to kMyTurnEnd and those of kEnemy to kEnemyTurnEnd.
void FieldEventManager::UseTurnEndSupports() {
    const PlayerCamp turnCamp = BattleManager::Instance().GetNowPlayerCamp();
    for (const auto& slot : Field::SelectAllFieldControllersWhereSummoned()) {
        const FieldCharacterController& unit = *slot->GetFieldCharacter();
        const int index = slot->GetFieldIndex();
        const bool isOwnTurn = unit.GetPlayerCamp() == turnCamp;
        const auto trigger = isOwnTurn ? CharacterTrigger::kMyTurnEnd : CharacterTrigger::kEnemyTurnEnd;
        for (const uint32_t supportId : unit.GetSupportIdsFromTrigger(trigger)) {
            // The target is fixed now, while the support is being queued. No player picks one,
            // which is why the selected index below is -1.
            const int target = SupportUtils::GetCharacterSupportTargetFieldIndex(supportId, index, index);
            UseCharacterSupport(index, target, unit.GetCardId(), supportId, -1, false, 0,
                                FieldEventQueue::kPrioritySlow);
        }
    }
}

// For supports that follow from a trigger: one that can't be used is skipped silently, and the
// caller chooses the priority.
void FieldEventManager::UseCharacterSupport(int characterFieldIndex, int targetFieldIndex, uint32_t cardId,
                                            uint32_t supportId, int selectedIndex, bool isCombo, int upperNum,
                                            int priority) {
    if (!CheckUseCharacterSupport(supportId, characterFieldIndex)) return;
    Enqueue(priority, CharacterSupportModel(characterFieldIndex, targetFieldIndex, cardId, supportId, selectedIndex,
                                            isCombo, upperNum));
}

// Reports a refusal to the caller, unlike the overload above, and marks the support as forced.
// Both overloads take eight arguments that convert into one another, so their types decide which
// is called: here the third is the selected index and the card id comes sixth.
bool FieldEventManager::UseCharacterSupport(int characterFieldIndex, int targetFieldIndex, int selectedIndex,
                                            uint32_t supportId, bool isCombo, uint32_t cardId, int soul, int upperNum) {
    if (!CheckUseCharacterSupport(supportId, characterFieldIndex)) return false;
    CharacterSupportModel event(characterFieldIndex, targetFieldIndex, cardId, supportId, selectedIndex, isCombo,
                                upperNum);
    event.ForceUseSupport = true;
    event.Soul = soul;
    Enqueue(FieldEventQueue::kPriorityDefault, event);
    return true;
}

bool FieldEventManager::UseCharacterSupportMultiSelect(int characterFieldIndex, int targetFieldIndex,
                                                       int secondTargetFieldIndex, uint32_t cardId, uint32_t supportId,
                                                       uint32_t secondSupportId, int selectedIndex, bool isCombo) {
    // Nothing is queued unless both supports pass. The first is judged for the side of the unit
    // that uses it, the second for the side of the second target's slot. The run conditions that
    // CheckUseCharacterSupport adds are not tested here.
    if (!IsUsableFrom(supportId, characterFieldIndex) || !IsUsableFrom(secondSupportId, secondTargetFieldIndex)) {
        return false;
    }
    FieldEventModel event = Record(Kind::kCharacterSupportMultiSelect, characterFieldIndex, Stub(supportId, cardId));
    // Both stubs name the same card and differ only in their support. The second support goes with
    // the second target.
    event._secondCardMaster = Stub(secondSupportId, cardId);
    event._targetFieldIndex = targetFieldIndex;
    event._secondTargetFieldIndex = secondTargetFieldIndex;
    event._targetSelectIndex = selectedIndex;
    event._isCombo = isCombo;
    Enqueue(FieldEventQueue::kPriorityDefault, event);
    return true;
}

void FieldEventManager::Evolution(uint32_t cardId, int fieldIndex) {
    // This and the requests below go through EnqueueNext, so their callers have no priority to
    // give.
    EnqueueNext(Record(Kind::kEvolution, fieldIndex, Card(cardId)));
}

void FieldEventManager::CardTransform(uint32_t cardId, int fieldIndex) {
    EnqueueNext(Record(Kind::kCardTransform, fieldIndex, Card(cardId)));
}

void FieldEventManager::FieldToHand(uint32_t cardId, PlayerCamp playerCamp, int fieldIndex) {
    EnqueueNext(Record(Kind::kFieldToHand, fieldIndex, Card(cardId), playerCamp));
}

void FieldEventManager::CollectCharacter(uint32_t supportId, int fieldIndex, int senderFieldIndex,
                                         PlayerCamp playerCamp, bool isCombo, uint32_t usingCardId) {
    FieldEventModel event = Record(Kind::kCollectCharacter, fieldIndex, Stub(supportId), playerCamp, isCombo);
    // The sender's slot travels in the target field, while the unit to collect is given by the
    // field index.
    event._targetFieldIndex = senderFieldIndex;
    event.SetUsingCardID(usingCardId);
    EnqueueNext(event);
}

void FieldEventManager::CollectAllCharacter(uint32_t supportId, FieldControllerList fieldList, PlayerCamp playerCamp,
                                            uint32_t usingCardId, bool isCombo) {
    // Shares its kind with CollectCharacter. The handler can tell the two apart by the index of -1
    // and the list of slots, which the single form leaves unset.
    FieldEventModel event = Record(Kind::kCollectCharacter, -1, Stub(supportId), playerCamp, isCombo);
    event._fieldList = std::move(fieldList);
    event.SetUsingCardID(usingCardId);
    EnqueueNext(event);
}

void FieldEventManager::CollectEquipment(int fieldIndex) { EnqueueNext(Record(Kind::kCollectEquipment, fieldIndex)); }

void FieldEventManager::CopyEquipmentFromField(int fieldIndex, std::string copyEquipmentArgs,
                                               uint32_t cannotCopyEquipmentUseSupportId, PlayerCamp playerCamp) {
    // No card is known yet, so the record has none and a handler must not read one from it.
    FieldEventModel event = Record(Kind::kCopyEquipmentFromField, fieldIndex, nullptr, playerCamp);
    event._copyEquipmentArgs = std::move(copyEquipmentArgs);
    event._cannotCopyEquipmentUseSupportId = cannotCopyEquipmentUseSupportId;
    EnqueueNext(event);
}

void FieldEventManager::RandomSummon(uint32_t supportId, std::vector<int> fieldIndexList, PlayerCamp playerCamp,
                                     uint32_t usingCardID, bool isCombo, bool isChargingRelease) {
    // The index is -1 because the slots come as a list, and the card is a stub that carries the
    // support behind the summon.
    FieldEventModel event = Record(Kind::kRandomSummon, -1, Stub(supportId), playerCamp, isCombo);
    event._fieldIndexList = std::move(fieldIndexList);
    event.SetIsChargingRelease(isChargingRelease);
    event.SetUsingCardID(usingCardID);
    EnqueueNext(event);
}

uint32_t FieldEventManager::RandomEquipment(uint32_t supportId, int fieldIndex, PlayerCamp playerCamp,
                                            CardClass targetClass) {
    // The card is drawn now, not when the event starts, so the caller learns the id at once. If
    // nothing can be drawn, 0 is returned and no event is queued.
    const uint32_t cardId = CardMaster::Instance().GetRandomEquipmentCardId(targetClass);
    if (cardId == 0) return 0;
    FieldEventModel event = Record(Kind::kRandomEquipment, fieldIndex, Stub(supportId), playerCamp);
    // The stub of the support is the first card and the drawn equipment the second. The handler
    // takes the effect from the one and shows and attaches the other, so they must not be swapped.
    event._secondCardMaster = Card(cardId);
    EnqueueNext(event);
    return cardId;
}

void FieldEventManager::CardSelect(Ref<FieldCardController> originalCard, const std::string& selectSummonCardIds,
                                   std::vector<bool> availableCards, int fieldIndex, PlayerCamp playerCamp,
                                   int selectedIndex, FieldEventModel::CardCallback callback, Action cancelCallback) {
    FieldEventModel event = Record(Kind::kSelect, fieldIndex, nullptr, playerCamp);
    event._originalCard = originalCard;
    // The ids arrive as one string and are split here, so the handler works on a list.
    event._selectCardIds = GameUtils::StringToList(selectSummonCardIds);
    event._availableCards = std::move(availableCards);
    event._targetSelectIndex = selectedIndex;
    // The callbacks are moved into the record and stay with it while it waits, so whatever they
    // capture must last until the selection is over.
    event._callbackCardSelect = std::move(callback);
    event._cancelCallback = std::move(cancelCallback);
    EnqueueNext(event);
}

void FieldEventManager::FieldCharacterMultiSelectFromSupportId(uint32_t supportId, uint32_t secondTargetSupportId,
                                                               FieldEventModel::FieldsCallback callback,
                                                               Action cancelCallback) {
    // The choice is not bound to a slot, hence -1, and no camp is recorded. The two stubs carry
    // the supports for the first and the second target, in that order.
    FieldEventModel event = Record(Kind::kFieldCharacterSelect, -1, Stub(supportId));
    event._secondCardMaster = Stub(secondTargetSupportId);
    event._isMultiSelect = true;
    event._callbackFields = std::move(callback);
    event._cancelCallback = std::move(cancelCallback);
    EnqueueNext(event);
}

}  // namespace veltrune
