/*
 * Turns the room's messages into moves, gestures and endings on the board. A message goes straight
 * to `Deliver` once the scene is booted; before that it waits in the list kept by `Versus()`.
 * `CheckEffectiveWaitReceive` sorts that list by each receiver's `Replay` value, and
 * `RunReceiveFuncQueue` then plays the queued ones singly, again through `Deliver`, which drops a
 * message whose content is bad. Moves are read and checked first and then pass
 * `CheckEffectiveReceive`, which notes their number in `_receivedMethodCnt` so that a repeat has
 * no effect.
 */
#include "battle/scene/battle_message_receiver.h"

#include <algorithm>
#include <stdexcept>

#include "battle/events/move_referee.h"
#include "battle/scene/battle_connection_watch.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "data/option_data.h"
#include "engine/base/log.h"

namespace veltrune {

using namespace shorthands;

namespace {

constexpr int kOptionCount = 2;

// The exception ends the reading of the message at once. `Deliver` catches it and logs the key,
// and `IsNewToReplay` takes it as a reason not to queue.
void Require(bool condition, std::string_view key) {
    if (!condition) throw FormatError(fmt::format("bad \"{}\"", key));
}

// An id of neither player throws, so callers may take anything that is not `kMy` to be the
// opponent.
PlayerCamp CampAt(const Json& param, std::string_view key) {
    const auto ownId = NumberAt<uint32_t>(param, key);
    Require(ownId == Versus().GetUserOwnId() || ownId == Versus().GetEnemyOwnId(), key);
    return ownId == Versus().GetUserOwnId() ? kMy : kEnemy;
}

PlayerCamp SenderOf(const Json& param) { return CampAt(param, "sender_id"); }

/// A turn is only ever aborted by the other player, and the message counts as one of the aborted turn.
PlayerCamp AbortedCampOf(const Json& param) {
    const PlayerCamp camp = CampAt(param, "turn_player");
    Require(camp != SenderOf(param), "turn_player");
    return camp;
}

// `min` is allowed and `end` is not: 0 and 2 admit 0 and 1, while -1 and 0 admit only -1.
int IndexAt(const Json& param, std::string_view key, int min, int end) {
    const int index = NumberAt(param, key);
    Require(index >= min && index < end, key);
    return index;
}

/// A board index or -1. Indexes travel as the sender's opponent numbers them.
int SlotAt(const Json& param, std::string_view key) {
    const int index = IndexAt(param, key, -1, 2 * Field::kFieldObjectMax);
    // The opponent's indexes thus arrive in this side's numbering already. Only this side's own
    // messages, which come back in a replay or reach a watcher, have to be converted.
    return SenderOf(param) == kMy ? Field::ConvertVersusFieldIndex(index) : index;
}

// A missing key and a sent -1 mean the same to the caller.
int OptionalSlotAt(const Json& param, std::string_view key) { return HasMember(param, key) ? SlotAt(param, key) : -1; }

// For moves that need a real place on a given side: -1, which `SlotAt` lets through, is refused
// before `CampOf` is asked about it.
int SlotOfSideAt(const Json& param, std::string_view key, PlayerCamp side) {
    const int index = SlotAt(param, key);
    Require(index >= 0 && Field::CampOf(index) == side, key);
    return index;
}

CardMasterValue::Ptr CardAt(const Json& param, std::string_view key) {
    const auto card = CardMaster::Instance().TryGetValue(NumberAt<uint32_t>(param, key));
    Require(card != nullptr, key);
    return card;
}

// A card that offers a choice must come with 0 or 1, and a card without one must come with -1. A
// mismatch drops the whole play.
int OptionAt(const Json& param, const CardMasterValue& card) {
    return card.IsSelectCard() ? IndexAt(param, "selected_index", 0, kOptionCount)
                               : IndexAt(param, "selected_index", -1, 0);
}

UseCardEventModel PlayAt(const Json& param, const CardMasterValue& card) {
    return {SenderOf(param), card._cardId, IndexAt(param, "hand_index", 0, PlayerData::kHandMax)};
}

// An empty text is a valid exchange of no cards. Otherwise the indexes keep the order in which
// they were sent; "0:0" is refused for its repeat, and so is an index of `kFirstHandCard` or more.
std::vector<int> ExchangeAt(const Json& param) {
    std::vector<int> indexes;
    const std::string text = TextAt(param, "indexList");
    if (text.empty()) return indexes;
    for (const auto& item : Split(text, ":")) {
        const int index = Parse<int>(item);
        Require(index >= 0 && index < PlayerData::kFirstHandCard && !std::ranges::count(indexes, index), "indexList");
        indexes.push_back(index);
    }
    return indexes;
}

// An empty result accepts the exchange. The comparison only makes sense while the shared generator
// still stands where the seed put it, so nothing may draw from it before the opponent's exchange
// has been judged.
MoveReferee::Refusal JudgeExchangeState(const std::string& randomState) {
    // Later, as when a resumed battle hears the exchange again, the generator has moved on and the state is not used.
    const bool isExchanging = Battle().IsSceneState(BattleManager::SceneState::kNone) ||
                              Battle().IsSceneState(BattleManager::SceneState::kPreparation);
    if (!isExchanging || RandomStateFromText(randomState) == Random::Shared().State()) return std::nullopt;
    return "a shuffle of its deck from a random state of its own choosing";
}

/// The opening hands are put in order by where their cards lie on the table. Until the opening exchange is over, the
/// opponent's pointing, which moves its cards, would reorder its hand here but not on its own screen, and its plays
/// name cards by their place in hand. An opponent that is done first already points at the cards of its first turn.
bool IsHandOrderSettled() { return !Battle().IsSceneState(BattleManager::SceneState::kPreparation); }

}  // namespace

// The last column matters only to messages that were held; live ones never look at it. `kAtOnce`
// runs while the held list is being sorted, ahead of the queued moves, whereas a retirement queues
// behind the moves that came before it. The two hand selection messages are numbered like moves
// and therefore queue with them.
const BattleMessageReceiver::Receiver BattleMessageReceiver::kReceivers[] = {
    {"RecieveSendSummonEvent", &BattleMessageReceiver::RecieveSendSummonEvent, Replay::kQueueIfNew},
    {"RecieveSendSupportEvent", &BattleMessageReceiver::RecieveSendSupportEvent, Replay::kQueueIfNew},
    {"RecieveSendAttackEvent", &BattleMessageReceiver::RecieveSendAttackEvent, Replay::kQueueIfNew},
    {"RecieveSendEvolutionEvent", &BattleMessageReceiver::RecieveSendEvolutionEvent, Replay::kQueueIfNew},
    {"RecieveSendTurnEnd", &BattleMessageReceiver::RecieveSendTurnEnd, Replay::kQueueIfNew},
    {"RecieveSendTurnAbort", &BattleMessageReceiver::RecieveSendTurnAbort, Replay::kQueueIfNew},
    {"RecieveSendHandSelected", &BattleMessageReceiver::RecieveSendHandSelected, Replay::kQueueIfNew},
    {"RecieveSendHandSelectedEnd", &BattleMessageReceiver::RecieveSendHandSelectedEnd, Replay::kQueueIfNew},
    {"RecieveSendHandOperation", &BattleMessageReceiver::RecieveSendHandOperation, Replay::kDrop},
    {"RecieveSendEndHandOperation", &BattleMessageReceiver::RecieveSendEndHandOperation, Replay::kDrop},
    {"RecieveSendTalk", &BattleMessageReceiver::RecieveSendTalk, Replay::kDrop},
    {"RecieveSendPreparationHandChange", &BattleMessageReceiver::RecieveSendPreparationHandChange, Replay::kAtOnce},
    {"RecieveBattleRetire", &BattleMessageReceiver::RecieveBattleRetire, Replay::kQueue},
    {"ReceiveRestart", &BattleMessageReceiver::ReceiveRestart, Replay::kDrop},
    {"ReceiveRestartLimitOver", &BattleMessageReceiver::ReceiveRestartLimitOver, Replay::kAtOnce},
};

void BattleMessageReceiver::Listen() {
    // The callbacks keep a reference to the table entry, which is static and stays valid. They
    // also keep `this`, so the receiver has to live as long as the scene may call them.
    for (const Receiver& receiver : kReceivers) {
        _scene.OnMessage(std::string(receiver.method), [this, &receiver](const Json& param) {
            // The opponent may be quicker to load; what it says before the board exists waits in the queue.
            if (_scene.IsBooted()) return Deliver(receiver, param);
            Versus().GetWaitReceiveList().push_back(
                {BattleSceneManager::kObjectName, std::string(receiver.method), DumpJson(param)});
        });
    }
}

// Null for a name that is not in the table.
const BattleMessageReceiver::Receiver* BattleMessageReceiver::FindReceiver(std::string_view method) {
    const auto found = std::ranges::find(kReceivers, method, &Receiver::method);
    return found == std::end(kReceivers) ? nullptr : found;
}

// Live and replayed messages both come through here, so neither reaches a receiver after the
// battle is over. Only `FormatError` costs no more than the one message; other exceptions go on to
// the caller.
void BattleMessageReceiver::Deliver(const Receiver& receiver, const Json& param) {
    if (_scene.IsOver()) return;
    try {
        (this->*receiver.receive)(param);
    } catch (const FormatError& error) {
        Log::Warning("Dropped the message {}: {}", receiver.method, error.what());
    }
}

// Filters

bool BattleMessageReceiver::HasBeenAway() const {
    // What is replayed was held while this side was away, though the turns it passes begin anew.
    return _scene._wasAwayInTurn || _scene.ResumeEventing();
}

// For messages numbered by the player whose move they are. An aborted turn is not, so its receiver
// calls the other overload.
bool BattleMessageReceiver::CheckEffectiveReceive(const Json& param) {
    return CheckEffectiveReceive(SenderOf(param), VersusManager::GetTurnCnt(param),
                                 VersusManager::GetSendMethodCnt(param));
}

// Live, a message of another turn is turned down. In a replay the turn is not compared, because
// `IsNewToReplay` has already sorted out the old ones and the queue may run over several turns.
bool BattleMessageReceiver::CheckEffectiveReceive(PlayerCamp camp, int turnCnt, int methodCnt) {
    if (!_scene.ResumeEventing() && turnCnt != Battle().GetTurnCnt()) return false;
    // Later messages of this side go on from the last one that comes back.
    if (_scene.ResumeEventing() && camp == kMy) Versus().SetSendMethodCnt(methodCnt);
    // Test and record in one step: number 7 gives true the first time and false while the set
    // still holds it. A caller that gets true has used the number up, so it should ask only when
    // it is ready to act.
    return _receivedMethodCnt.insert(methodCnt).second;
}

void BattleMessageReceiver::CheckEffectiveWaitReceive() {
    // The list is emptied before the loop, so a message added while one is being delivered starts
    // a new list and none is handled twice.
    for (const ReceiveData& held : std::exchange(Versus().GetWaitReceiveList(), {})) {
        const Receiver* receiver = FindReceiver(held._methodName);
        const std::optional<Json> param = ParseJson(held._paramJsonString);
        // `param` is tested here because text that does not parse gives no value, and it is
        // dereferenced below.
        if (held._sceneObjectName != BattleSceneManager::kObjectName || !receiver || !param) continue;

        if (receiver->replay == Replay::kAtOnce) Deliver(*receiver, *param);
        if (receiver->replay == Replay::kQueue ||
            (receiver->replay == Replay::kQueueIfNew && IsNewToReplay(*receiver, *param))) {
            _receiveFuncQueue.emplace_back(receiver, *param);
            Log::Info("AddReceiveFuncQueue: after count is {}", _receiveFuncQueue.size());
        }
    }
}

// Decides against the battle as it stands when the list is sorted, before any of the newly queued
// messages has run.
bool BattleMessageReceiver::IsNewToReplay(const Receiver& receiver, const Json& param) const try {
    const bool isAbort = receiver.receive == &BattleMessageReceiver::RecieveSendTurnAbort;
    const PlayerCamp camp = isAbort ? AbortedCampOf(param) : SenderOf(param);
    const int turnCnt = VersusManager::GetTurnCnt(param);
    // At turn 5, a message of turn 4 is already part of the board, while one of turn 6 is still to
    // come.
    if (turnCnt != Battle().GetTurnCnt()) return turnCnt > Battle().GetTurnCnt();
    // Both players' turns share one count, the first player's coming first. Once the second player
    // is on turn, whatever the first did under this count is over.
    if (!Battle().IsFirstPlayerTurn() && camp == Battle().GetFirstPlayerCamp()) return false;

    const int methodCnt = VersusManager::GetSendMethodCnt(param);
    // The opponent's numbers are looked up among those already received, not compared with this
    // side's own count.
    if (camp == kEnemy) return !_receivedMethodCnt.contains(methodCnt);
    // A watcher has sent no moves to compare with, and an abort bears the other player's number,
    // so neither can be measured against this side's count.
    if (Versus().IsWatcher() || isAbort) return true;
    // While it is still this side's turn, its end has not taken effect here, even if its number is
    // already counted as sent.
    if (receiver.receive == &BattleMessageReceiver::RecieveSendTurnEnd && Battle().IsMyTurn()) return true;
    // This side's own moves up to its count are on the board: with a count of 7, number 7 is old
    // and 8 is new.
    return methodCnt > Versus().GetSendMethodCnt();
} catch (const FormatError&) {
    return false;
}

// Plays at most one message per call. The held list is looked at only when the queue is empty, so
// newer messages cannot overtake queued ones. False means that both are used up and `Versus()` has
// been told to resume.
bool BattleMessageReceiver::RunReceiveFuncQueue() {
    if (!HasQueued()) CheckEffectiveWaitReceive();
    if (!HasQueued()) {
        Versus().Resume();
        return false;
    }
    // The binding owns the moved pair, so it stays valid after the pop. Popping before `Deliver`
    // keeps the message from being taken again if its receiver works on the queue.
    const auto [receiver, param] = std::move(_receiveFuncQueue.front());
    _receiveFuncQueue.pop_front();
    Log::Info("Receive Send Message : {} : {}", receiver->method, DumpJson(param));
    Deliver(*receiver, param);
    // True even when `Deliver` dropped the message, since there may be more behind it.
    return true;
}

// Moves. Each is read in full before it is counted, so that a dropped one changes nothing.

void BattleMessageReceiver::RecieveSendSummonEvent(const Json& param) {
    const auto card = CardAt(param, "card_id");
    const int fieldIndex = SlotAt(param, "field_index");
    Require(card->IsCharacter(), "card_id");
    // `SlotAt` accepts -1 for "no target", but a summoned character needs a place.
    Require(fieldIndex >= 0, "field_index");

    UseCardEventModel play = PlayAt(param, *card);
    // The first target must be in the message, if only as -1; the second may be left out.
    play.InitForSummon(fieldIndex, OptionAt(param, *card), SlotAt(param, "selected_field_index"),
                       OptionalSlotAt(param, "second_selected_field_index"));
    // Zero, also the value when the key is absent, means that no trick support comes with the
    // play. Any other id must exist in the master data.
    play.TrickSupportId = NumberAt<uint32_t>(param, "trick_support_id", 0);
    Require(play.TrickSupportId == 0 || TrickSupportMaster::Instance().TryGetValue(play.TrickSupportId),
            "trick_support_id");
    if (CheckEffectiveReceive(param)) Events().UseCard(play);
}

void BattleMessageReceiver::RecieveSendSupportEvent(const Json& param) {
    const auto card = CardAt(param, "card_id");
    Require(!card->IsCharacter(), "card_id");
    // Without `selected_field_index` the second target is passed as -1, even if the message holds
    // one.
    const bool hasTwoTargets = HasMember(param, "selected_field_index");

    UseCardEventModel play = PlayAt(param, *card);
    play.InitForSupport(SlotAt(param, "field_index"), OptionAt(param, *card),
                        hasTwoTargets ? OptionalSlotAt(param, "second_selected_field_index") : -1);
    if (CheckEffectiveReceive(param)) Events().UseCard(play);
}

void BattleMessageReceiver::RecieveSendAttackEvent(const Json& param) {
    // The slots are in this side's numbering by now, so the same check serves the opponent's
    // attack and a replayed one of this side.
    const int attacker = SlotOfSideAt(param, "character_field_index", SenderOf(param));
    const int target = SlotOfSideAt(param, "target_field_index", OtherCamp(SenderOf(param)));
    if (CheckEffectiveReceive(param)) Events().EnemyAttack(attacker, target);
}

void BattleMessageReceiver::RecieveSendEvolutionEvent(const Json& param) {
    const auto card = CardAt(param, "evolution_card_id");
    Require(card->IsCharacter(), "evolution_card_id");
    const int unit = SlotOfSideAt(param, "character_field_index", SenderOf(param));
    // The target may be -1, unlike the evolving unit, which has to stand on the sender's side.
    const int target = SlotAt(param, "target_field_index");
    if (!CheckEffectiveReceive(param)) return;
    // Reached only past the count, so a repeated message does not touch the flag.
    if (SenderOf(param) == kMy) _scene._myEvolutionFlg = false;
    Events().EnemyEvolution(card->_cardId, unit, target);
}

void BattleMessageReceiver::RecieveSendTurnEnd(const Json& param) {
    const PlayerCamp camp = SenderOf(param);
    if (!CheckEffectiveReceive(param)) return;
    // This side ended the other's turn itself when the other was away; its own word for it may come late.
    if (camp == kEnemy && _scene._proxyEndedTurnCnt == Battle().GetTurnCnt() && Battle().IsMyTurn()) return;
    if (MoveReferee::Refuses(camp, MoveReferee::JudgeTurnEnd)) return;
    _scene.RecieveSendTurnEnd();
}

void BattleMessageReceiver::RecieveSendTurnAbort(const Json& param) {
    const PlayerCamp camp = AbortedCampOf(param);
    // For a watcher an aborted turn is simply an ended one. This way neither counts the message
    // nor asks the referee.
    if (Versus().IsWatcher()) return _scene.RecieveSendTurnEnd();
    // From here on the turn is this side's own and still running.
    if (camp != kMy || !Battle().IsMyTurn()) return;

    // The other player numbered it, so in a replay it takes the next number of this side.
    int methodCnt = VersusManager::GetSendMethodCnt(param);
    if (_scene.ResumeEventing()) {
        // The set is ordered, so its last element is the highest number: after 12 the abort
        // becomes 13. With nothing received yet it follows the sent count, 4 giving 5.
        // `CheckEffectiveReceive` then makes that number this side's sent count, from which later
        // messages go on.
        methodCnt = 1 + (_receivedMethodCnt.empty() ? Versus().GetSendMethodCnt() : *_receivedMethodCnt.rbegin());
    }
    if (!CheckEffectiveReceive(camp, VersusManager::GetTurnCnt(param), methodCnt)) return;
    // The refusal is laid to the opponent, who sent the message, although the turn is this side's.
    if (MoveReferee::Refuses(kEnemy, [this] { return MoveReferee::JudgeTurnAbort(HasBeenAway()); })) return;
    // Only marks the turn; it is not ended here.
    _scene._turnAbortFlg = true;
}

void BattleMessageReceiver::RecieveSendPreparationHandChange(const Json& param) {
    std::vector<int> indexes = ExchangeAt(param);
    // This message names its sender under a key of its own. This side's exchange comes back when a
    // battle is replayed, and its random state is not read.
    if (CampAt(param, "senderOwnId") == kMy) return _scene.ReplayOwnExchange(std::move(indexes));
    // The message is not counted, so this is what stops a second exchange from replacing the
    // first.
    if (_scene._enemyChangeIndexList) return;

    const std::string randomState = TextAt(param, "randomState");
    // Text that holds no state is dropped as malformed here; left to the comparison below, it
    // would count as a state that differs.
    Require(RandomStateFromText(randomState).has_value(), "randomState");
    // The deck is shuffled from the state that the battle's seed gave both sides, which neither chose; the sender
    // only repeats it.
    if (MoveReferee::Refuses(kEnemy, [&] { return JudgeExchangeState(randomState); })) return;
    // The indexes and the state are stored together, after the last check, so a refused exchange
    // leaves neither behind.
    _scene._enemyChangeIndexList = std::move(indexes);
    _scene._enemyChangeRandomState = randomState;
}

// Gestures

void BattleMessageReceiver::RecieveSendHandSelected(const Json& param) {
    const auto card = Player(kEnemy).GetHand(NumberAt(param, "handIndex"));
    // The count comes before the null test, so the message uses up its number even when there is
    // no such card.
    if (CheckEffectiveReceive(param) && card) card->PlayEnemySelectedParticle();
}

void BattleMessageReceiver::RecieveSendHandSelectedEnd(const Json& param) {
    const auto card = Player(kEnemy).GetHand(NumberAt(param, "handIndex"));
    if (CheckEffectiveReceive(param) && card) card->StopEnemySelectedParticle();
}

void BattleMessageReceiver::RecieveSendHandOperation(const Json& param) {
    // Not counted, and dropped from a replay: a hand movement means something only while it
    // happens.
    if (SenderOf(param) != kEnemy || !IsHandOrderSettled()) return;
    Player(kEnemy).SetHandOperation(IndexAt(param, "handIndex", 0, PlayerData::kHandMax),
                                    NumberAt<uint32_t>(param, "cardId"));
}

void BattleMessageReceiver::RecieveSendEndHandOperation(const Json& param) {
    if (SenderOf(param) == kEnemy && IsHandOrderSettled()) Player(kEnemy).SetEndHandOperation();
}

void BattleMessageReceiver::RecieveSendTalk(const Json& param) {
    const PlayerCamp camp = SenderOf(param);
    // A spectator hears the watched player too.
    if (!OptionData::Instance().IsEnemyEmotion() || (camp == kMy && !Versus().IsWatcher())) return;
    const auto emotionKind = NumberAt<uint32_t>(param, "emotKind");
    _scene._3dUI->OpenTalk(camp, TextAt(param, "message"), NumberAt<uint32_t>(param, "expression"), emotionKind);
    // The voice belongs to the skin of the player who speaks, which for a watcher may be either.
    BattleSceneManager::PlayEmoteVoice(Player(camp).GetSkinId(), emotionKind);
}

// Leaving and coming back

void BattleMessageReceiver::RecieveBattleRetire(const Json& param) { _scene.ForfeitBy(SenderOf(param)); }

void BattleMessageReceiver::ReceiveRestart(const Json& param) {
    const PlayerCamp camp = SenderOf(param);
    // Closes the open message whichever player is back; only the opponent's return also stops the
    // waiting for it.
    _scene.CloseSystemMessage();
    if (camp == kEnemy) _scene._connection->OnEnemyRestarted();
}

void BattleMessageReceiver::ReceiveRestartLimitOver(const Json& param) {
    const PlayerCamp sender = SenderOf(param);
    // From the opponent this message would cost this side the battle, so the referee is told
    // whether this side has been away at all. This side's own word, coming back to it, is not
    // judged.
    const auto judge = [this] { return MoveReferee::JudgeRestartLimitOver(HasBeenAway()); };
    if (sender == kEnemy && MoveReferee::Refuses(kEnemy, judge)) return;
    // The sender is the one who waited, so the other side forfeits.
    _scene.ForfeitBy(OtherCamp(sender));
}

}  // namespace veltrune
