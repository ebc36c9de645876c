/*
 * Sends the local player's battle actions to the other side, and queues received messages for a
 * spectator until playback asks for them. Apart from the opening hand change, the senders stamp
 * their JSON through AddCommonParam, and all of them go out through RPC. On the receiving side,
 * messages arriving between BeginOperationHook and EndOperationHook are filed in one queue per
 * player. TryTradeOperation plays the opening hand changes from those queues, and
 * TryUpdateOperation then plays one message per call. GoLiveFromTheStart rebuilds the queues from
 * the arrival list, so it has to run before TryTradeOperation empties that list.
 */
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "data/master/card_master.h"
#include "data/user/user_data.h"
#include "engine/base/log.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

using Target = OnlineMultiClient::SendTarget;

constexpr char kObject[] = "SceneManager";

/// Board indexes travel as the receiver numbers them.
int Mirrored(int fieldIndex) { return Field::ConvertVersusFieldIndex(fieldIndex); }

// An id without a master entry counts as needing no choice, so its message is sent at once instead
// of being held.
bool NeedsSelection(uint32_t cardId) {
    const auto card = CardMaster::Instance().TryGetValue(cardId);
    // A chosen unit goes with its summon; a chosen support or equipment card waits for the choice.
    return card && card->IsSelectCard() && !card->IsCharacter();
}

}  // namespace

// A watcher sends nothing, and without a client the message is dropped silently. Procedure names
// travel as plain text, and File and TryTradeOperation compare them literally, so their spelling
// has to stay the same in both places.
void VersusManager::RPC(OnlineMultiClient::SendTarget sendMode, const std::string& procedureName,
                        const std::string& objectName, const std::optional<Json>& parameter) {
    if (IsWatcher() || !_onlinemultiClient) return;
    _onlinemultiClient->Send(sendMode, objectName, procedureName, parameter);
}

// Passing true does more than number the message: IsMove looks for the send_method_cnt key, so the
// flag also decides whether a live spectator queues the message. The counter rises before it is
// written, so after 4 the next move carries 5.
void VersusManager::AddCommonParam(Json& param, bool withMethodCnt) {
    param["sender_id"] = UserData::Instance().GetValue()->_ownId;
    param["turn_cnt"] = BattleManager::Instance().GetTurnCnt();
    if (withMethodCnt) param["send_method_cnt"] = ++_sendMethodCnt;
}

// The indexes are joined with colons: {2, 0, 3} becomes "2:0:3", and an empty list gives an empty
// string. Without the common fields this message is no move for IsMove, so GoLiveFromTheStart
// returns it among the others instead of queueing it.
void VersusManager::SendPreparationHandChange(const std::vector<int>& changeIndexList, uint32_t senderOwnId,
                                              const std::string& randomState) {
    std::string indexList;
    for (const int index : changeIndexList) indexList += (indexList.empty() ? "" : ":") + std::to_string(index);
    const Json param{{"indexList", indexList}, {"senderOwnId", senderOwnId}, {"randomState", randomState}};
    RPC(Target::kOtherBuffered, "RecieveSendPreparationHandChange", kObject, param);
}

void VersusManager::SendTurnEnd(bool timeup) {
    Json param = Json::object();
    AddCommonParam(param, true);
    // The key is present only when time ran out; an ordinary turn end leaves it out rather than
    // sending 0.
    if (timeup) param["timeup"] = 1;
    RPC(Target::kOtherBuffered, "RecieveSendTurnEnd", kObject, param);
}

void VersusManager::SendTurnAbort() {
    Json param = Json::object();
    AddCommonParam(param, true);
    // The sender is the waiting player, so sender_id does not tell whose turn ends. File reads
    // this field to pick the right queue.
    param["turn_player"] = _enemyOwnId;
    RPC(Target::kOtherBuffered, "RecieveSendTurnAbort", kObject, param);
}

// Only the board indexes are mirrored. The hand index and selected_index go out unchanged.
void VersusManager::SendSummonAndTrickEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex,
                                            int selectedFieldIndex, uint32_t trickSupportId) {
    Json param{{"hand_index", handIndex},
               {"card_id", cardId},
               {"field_index", Mirrored(fieldIndex)},
               {"selected_index", selectedIndex},
               {"selected_field_index", Mirrored(selectedFieldIndex)},
               {"trick_support_id", trickSupportId}};
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendSummonEvent", kObject, param);
}

void VersusManager::SendSummonEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex,
                                    int selectedFieldIndex) {
    // A trick support id of 0 is sent for a plain summon, so the key is still present in the
    // message.
    SendSummonAndTrickEvent(handIndex, cardId, fieldIndex, selectedIndex, selectedFieldIndex, 0);
}

// Uses the same procedure name as the other summon messages, but carries a second target and no
// trick_support_id.
void VersusManager::SendSummonEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex,
                                    int selectedFieldIndex, int secondSelectedFieldIndex) {
    Json param{{"hand_index", handIndex},
               {"card_id", cardId},
               {"field_index", Mirrored(fieldIndex)},
               {"selected_index", selectedIndex},
               {"selected_field_index", Mirrored(selectedFieldIndex)},
               {"second_selected_field_index", Mirrored(secondSelectedFieldIndex)}};
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendSummonEvent", kObject, param);
}

void VersusManager::SendSupportEvent(int handIndex, uint32_t cardId, int fieldIndex, bool isCombo) {
    Json param{
        {"hand_index", handIndex}, {"card_id", cardId}, {"field_index", Mirrored(fieldIndex)}, {"selected_index", -1}};
    AddCommonParam(param, true);
    if (NeedsSelection(cardId)) {
        // The message is held here until SendSelectSupportEvent fills in the choice. There is room
        // for one, so a further held card would replace it.
        _supportEventStack = std::move(param);
        return;
    }
    RPC(Target::kOtherBuffered, "RecieveSendSupportEvent", kObject, param);
}

// Both targets are already known, so the message goes out at once without asking NeedsSelection.
// The first target fills both field_index and selected_field_index.
void VersusManager::SendMultiSupportEvent(int handIndex, uint32_t cardId, int firstFieldIndex, int secondFieldIndex) {
    Json param{{"hand_index", handIndex},
               {"card_id", cardId},
               {"field_index", Mirrored(firstFieldIndex)},
               {"selected_index", -1},
               {"selected_field_index", Mirrored(firstFieldIndex)},
               {"second_selected_field_index", Mirrored(secondFieldIndex)}};
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendSupportEvent", kObject, param);
}

void VersusManager::SendSelectSupportEvent(int selectedIndex) {
    // Nothing is held when the card needed no choice after all; there is nothing to complete then.
    if (!_supportEventStack) return Log::Warning("No support message waits for its choice");
    Json param = std::move(*_supportEventStack);
    // Moving the value out leaves the optional engaged. Without the reset, a second call would
    // pass the check above and send an emptied message.
    _supportEventStack.reset();
    param["selected_index"] = selectedIndex;
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendSupportEvent", kObject, param);
}

void VersusManager::SendAttackEvent(int characterFieldIndex, int targetFieldIndex) {
    Json param{{"character_field_index", Mirrored(characterFieldIndex)},
               {"target_field_index", Mirrored(targetFieldIndex)}};
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendAttackEvent", kObject, param);
}

void VersusManager::SendEvolutionEvent(uint32_t evolutionCardId, int characterFieldIndex, int targetFieldIndex) {
    Json param{{"evolution_card_id", evolutionCardId},
               {"character_field_index", Mirrored(characterFieldIndex)},
               {"target_field_index", Mirrored(targetFieldIndex)}};
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendEvolutionEvent", kObject, param);
}

// Hand selections carry a move count and so are queued for a live spectator, unlike the gestures
// of SendHandOperation.
void VersusManager::SendHandSelected(int handIndex) {
    Json param{{"handIndex", handIndex}};
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendHandSelected", kObject, param);
}

void VersusManager::SendHandSelectedEnd(int handIndex) {
    Json param{{"handIndex", handIndex}};
    AddCommonParam(param, true);
    RPC(Target::kOtherBuffered, "RecieveSendHandSelectedEnd", kObject, param);
}

// Both numbers are sent as text, and the message takes no move count, so talking does not disturb
// the numbering of moves.
void VersusManager::SendTalk(const std::string& sendMessage, uint32_t expression, uint32_t emotKind) {
    Json param{
        {"message", sendMessage}, {"expression", std::to_string(expression)}, {"emotKind", std::to_string(emotKind)}};
    AddCommonParam(param, false);
    RPC(Target::kOtherBuffered, "RecieveSendTalk", kObject, param);
}

// The argument is ignored; the id that goes out is the local user's, written by AddCommonParam.
void VersusManager::BattleRetire(uint32_t /*senderOwnId*/) {
    Json param = Json::object();
    AddCommonParam(param, false);
    RPC(Target::kOtherBuffered, "RecieveBattleRetire", kObject, param);
}

void VersusManager::SendRestartLimit() {
    Json param = Json::object();
    AddCommonParam(param, false);
    RPC(Target::kOtherBuffered, "ReceiveRestartLimitOver", kObject, param);
}

void VersusManager::SendRestart() {
    Json param = Json::object();
    AddCommonParam(param, false);
    // Restart and the two hand gesture messages use kOther; the other senders here use
    // kOtherBuffered.
    RPC(Target::kOther, "ReceiveRestart", kObject, param);
}

void VersusManager::SendHandOperation(int handIndex, uint32_t cardId) {
    Json param{{"handIndex", handIndex}, {"cardId", cardId}};
    AddCommonParam(param, false);
    RPC(Target::kOther, "RecieveSendHandOperation", kObject, param);
}

void VersusManager::SendEndHandOperation() {
    Json param = Json::object();
    AddCommonParam(param, false);
    RPC(Target::kOther, "RecieveSendEndHandOperation", kObject, param);
}

// What a spectator receives before it has caught up

void BattleOperationStack::BeginOperationHook(const Ref<OnlineMultiClient>& client) {
    _onlinemultiClient = client;
    // Creating the buffer is what switches collecting on, since OnClientReceivedMessage refuses
    // everything without it. This happens before the handler is registered, so the first message
    // already finds a place.
    _rpcBuffer.emplace();
    if (!client) return;
    // The handler captures this object by pointer, so EndOperationHook has to remove it before the
    // object goes away.
    _handle = client->AddReceivedMessageHandler(
        [this](uint32_t senderOwnId, const ReceiveData& data) { return OnClientReceivedMessage(senderOwnId, data); });
}

void BattleOperationStack::EndOperationHook() {
    if (_onlinemultiClient) _onlinemultiClient->RemoveReceivedMessageHandler(_handle);
    _onlinemultiClient = nullptr;
    _rpcBuffer.reset();
}

bool BattleOperationStack::IsEmpty() const {
    if (!_rpcBuffer) return true;
    // Played queues stay in the map with no entries, so each queue has to be checked; an empty map
    // would be too strict a test.
    return std::ranges::all_of(*_rpcBuffer, [](const auto& entry) { return entry.second.empty(); });
}

namespace {

/// A move is counted among its side's moves of the turn; talk, gestures and leaving belong to no turn.
bool IsMove(const ReceiveData& data) {
    const std::optional<Json> param = ParseJson(data._paramJsonString);
    return param && HasMember(*param, "send_method_cnt");
}

}  // namespace

// Returns true when the message was taken for later playback. Before going live everything is
// taken and also copied to the arrival list; afterwards only moves are taken, and talk or gestures
// are left with a false result.
bool BattleOperationStack::OnClientReceivedMessage(uint32_t senderOwnId, const ReceiveData& data) {
    if (!_rpcBuffer) return false;
    if (_isLive && !IsMove(data)) return false;
    ReceiveData taken = data;
    taken._senderOwnId = senderOwnId;
    if (!_isLive) _arrivals.push_back(taken);
    File(taken);
    return true;
}

void BattleOperationStack::File(const ReceiveData& data) {
    uint32_t ownId = data._senderOwnId;
    if (data._methodName == "RecieveSendTurnAbort") {
        // The waiting player ends the absent one's turn; the message belongs to the turn that it ends.
        const std::optional<Json> param = ParseJson(data._paramJsonString);
        const std::optional<uint32_t> turnPlayer =
            param ? TryParse<uint32_t>(TextAt(*param, "turn_player")) : std::nullopt;
        if (!turnPlayer) return;
        // If player 7 ends the turn of absent player 9, the message goes into the queue of 9,
        // where it is reached while 9 is the active player.
        ownId = *turnPlayer;
    }
    (*_rpcBuffer)[ownId].push_back(data);
}

// Replays the match from its first message: the queues are cleared, then refilled with the moves
// in arrival order, including those already played. Whatever is no move is returned to the caller,
// also in arrival order.
std::vector<ReceiveData> BattleOperationStack::GoLiveFromTheStart() {
    _isLive = true;
    std::vector<ReceiveData> others;
    if (!_rpcBuffer) return others;
    _rpcBuffer->clear();
    for (ReceiveData& data : std::exchange(_arrivals, {})) {
        if (IsMove(data)) {
            File(data);
        } else {
            others.push_back(std::move(data));
        }
    }
    return others;
}

// Plays at most one opening hand change per player, the opponent's first. Messages ahead of it are
// discarded: from talk, hand change, summon, the talk is dropped, the hand change runs and the
// summon stays queued. A queue without a hand change is emptied. Once live, the queues are left
// alone.
void BattleOperationStack::TryTradeOperation(uint32_t myselfOwnId, uint32_t opponentOwnId) {
    _arrivals.clear();
    if (_isLive) return;
    for (const uint32_t ownId : {opponentOwnId, myselfOwnId}) {
        while (_rpcBuffer && _rpcBuffer->contains(ownId) && !(*_rpcBuffer)[ownId].empty()) {
            std::deque<ReceiveData>& queue = (*_rpcBuffer)[ownId];
            const ReceiveData data = std::move(queue.front());
            queue.pop_front();
            if (data._methodName != "RecieveSendPreparationHandChange") continue;
            OnlineMultiClient::ProcReceiveData(data);
            break;
        }
    }
}

// Plays only the oldest message of the active player; those of the other player wait until that id
// is passed.
void BattleOperationStack::TryUpdateOperation(uint32_t activeOwnId) {
    if (!_rpcBuffer) return;
    const auto found = _rpcBuffer->find(activeOwnId);
    if (found == _rpcBuffer->end() || found->second.empty()) return;
    const ReceiveData data = std::move(found->second.front());
    // The message leaves the queue before it runs, so a procedure that changes or drops the buffer
    // cannot invalidate what is being played.
    found->second.pop_front();
    OnlineMultiClient::ProcReceiveData(data);
}

}  // namespace veltrune
