/*
 * Drives both sides' turns frame by frame. Queued field events run before the turn can end or
 * another move is taken, so a frame without events is where the next decision falls. A turn ends
 * in steps that both sides share: _toEndFlg asks for it, CommitTurnEnd starts the closing supports
 * and sets _endFlg, and a later frame without events calls LeaveTurn. EndActiveState and
 * EndReceiveState then go through PassTurn, which clears the shared flags, unless the battle has
 * reached its result.
 */
#include "battle/ai/enemy_behavior_value.h"
#include "battle/ai/enemy_manager.h"
#include "battle/model/roulette.h"
#include "battle/scene/battle_message_receiver.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/battle_turn_end_popup.h"
#include "battle/ui/turn_button.h"
#include "data/option_data.h"
#include "net/thread_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// Lets the player follow the computer's moves.
constexpr float kEnemyActionDelay = 0.5f;

void RefreshSupportEffectDisplays() {
    for (const PlayerCamp camp : kBothCamps) Side(camp).RefreshSupportEffectDisplay();
}

// Turns the computer's decision into a queued event. A decision of none of the three kinds queues
// nothing, and the next idle frame then draws a new one.
void Enqueue(PlayerCamp camp, const EnemyBehaviorValue& decision) {
    if (decision.IsAttack()) {
        const int attacker = decision.Field->GetFieldIndex();
        Field::CheckAnotherCharacterAttackInducingSupport(attacker, *decision.Field->GetFieldCharacter());
        Events().Attack(attacker, decision.FieldIndex, true);
    } else if (decision.IsUseCard()) {
        UseCardEventModel play(camp, decision.Card->GetCardId(), Player(camp).GetHandIndex(decision.Card.Get()));
        if (decision.Card->IsCharacter()) {
            play.InitForSummon(decision.FieldIndex, decision.SelectIndex, decision.FirstTargetIndex,
                               decision.SecondTargetIndex);
        } else {
            play.InitForSupport(decision.FieldIndex, decision.SelectIndex, decision.FirstTargetIndex);
        }
        Events().UseCard(play);
    } else if (decision.IsEvolution()) {
        Events().EnemyEvolution(decision.EvolutionCardID, decision.FieldIndex, decision.FirstTargetIndex);
    }
}

}  // namespace

// The end of either turn: it is asked for, committed, and left once its events have run.

void BattleSceneManager::CommitTurnEnd() {
    Events().UseTurnEndSupports();
    // The flag takes effect only in a frame that finds no event left, so the supports started
    // above still belong to the ending turn.
    _endFlg = true;
}

void BattleSceneManager::LeaveTurn() {
    const PlayerCamp camp = Battle().GetNowPlayerCamp();
    if (Player(camp).GetDeckClass() == CardClass::kRud) _3dUI->GetClassButton(camp)->SetButtonImageEnable(false);
    ChangeState(SceneState::kTurnUp);
}

void BattleSceneManager::PassTurn() {
    // These flags describe the ending turn only. A _toEndFlg left set would end the next turn as
    // soon as it had no events.
    _toEndFlg = _endFlg = _proxyEndFlg = _lotteryRunFlg = false;
    // The rival's turn that passes while this side still plays again what it missed hands this side a turn that
    // began while it was away; its own turn ending hands the rival nothing of the kind.
    _wasAwayInTurn = _resumeEventing && !Battle().IsMyTurn();
    _messages->ResetReceivedMethod();
    ThreadManager::Instance().RemoveThread(ThreadManager::ThreadKind::kEnemyAI);
    EnemyManager::Instance().Reset();
    TouchReset();

    // Battle().TurnEnd() comes last, so that the steps before it still work on the camp whose turn
    // is ending.
    const PlayerCamp camp = Battle().GetNowPlayerCamp();
    Side(camp).TurnEnd();
    Side(OtherCamp(camp)).TurnEnd();
    Player(camp).HandAlign();
    Player(camp).GetRoulette().EndGreatReversalChance();
    Battle().TurnEnd();
}

// The local player's turn

bool BattleSceneManager::IsWaitingForMove() const {
    // Each condition is something that holds a move back; _cardSelectedEnabled, for one, is off
    // while RoutineSummonCard brings a unit to its slot.
    return Battle().IsSceneState(SceneState::kActive) && !Events().IsEvent() && _cardSelectedEnabled &&
           !_isSelectEventing && !_resumeEventing && !_toEndFlg;
}

void BattleSceneManager::StartActiveState() {
    _workingCardController = nullptr;
    SupportTargetStatusMaster::Instance().SetOnValidateTargetable(
        std::bind_front(&BattleSceneManager::OnValidateTargetable, this));
    RefreshAvailableCards();
    _cardSelectedEnabled = true;
}

void BattleSceneManager::UpdateActiveState() {
    if (_isGivenUp) return;
    // A replay ignores the clock and leaves _turnAbortFlg to ReplayActiveState. A watcher's turn
    // never times out here.
    const bool isTimeUp =
        !_resumeEventing && (Battle().IsEndTime() || _turnAbortFlg) && !_toEndFlg && !Versus().IsWatcher();

    if (Events().IsEvent()) return RunActiveEvents(isTimeUp);
    if (_isSelectEventing) return StopHighlights();
    if (_resumeEventing) return ReplayActiveState();
    // A unit on its way to the board is announced to the opponent, and summoned, before the turn may end.
    if (!_cardSelectedEnabled) return;
    if (isTimeUp) return OnTimeUp();
    if (_toEndFlg) return AdvanceOwnTurnEnd();
    AwaitMove();
}

void BattleSceneManager::RunActiveEvents(bool isTimeUp) {
    if (isTimeUp) CancelChoice();
    // AwaitMove takes this flag back once no event is left, so the support displays and the saved
    // state are refreshed once after a whole run of events, not in every frame.
    _eventRunningFlg = true;
    Events().EventStart();
    StopHighlights();
    RefreshAvailableCards();
}

void BattleSceneManager::CancelChoice() {
    if (Events().IsSelectEvent()) {
        // It refuses until the options have appeared, so this is tried in every frame.
        CardChoice().Cancel();
    } else if (Events().IsFieldCharacterSelect()) {
        SlotChoice().CallbackCancel();
    } else {
        return;
    }
    // The reset is skipped while the cancelled choice leaves other events at work.
    if (Events().IsIdle()) FieldReset(Player(kMy));
}

void BattleSceneManager::ReplayActiveState() {
    if (!_resumeJoined) return;
    // An abort does not count as time-up during a replay, so it becomes a request to end the turn
    // here. The exchange clears it, so it is taken once.
    if (std::exchange(_turnAbortFlg, false)) _toEndFlg = true;
    if (!_cardSelectedEnabled) return;
    // What follows the end of a turn belongs to the next one.
    if (_toEndFlg) return AdvanceOwnTurnEnd();
    // The replay lasts until RunReceiveFuncQueue returns false; from the next frame on the turn is
    // handled as a live one.
    _resumeEventing = _messages->RunReceiveFuncQueue();
    RefreshAvailableCards();
}

void BattleSceneManager::AwaitMove() {
    RefreshAvailableCards();
    PlayAvailableUseCardParticle();
    PlayAvailableAttackParticle();
    if (std::exchange(_eventRunningFlg, false)) {
        RefreshSupportEffectDisplays();
        if (Battle().IsUser()) SaveStateCommon();
    }
    Versus().TryUpdateBattleOperation(Versus().GetUserOwnId());
}

void BattleSceneManager::OnTimeUp() {
    BattleTurnEndPopup::ForceClose();
    Versus().SendTurnEnd(true);
    // From the next frame on this keeps isTimeUp false, and it makes RequestTurnEnd return early,
    // so the end is not announced a second time.
    _toEndFlg = true;
}

void BattleSceneManager::CheckTurnEnd() {
    SoundManager::SoundEffectPlay(SoundEffectDefine::kTurnEndTouch);
    // The question is asked only if the option is on and some card could still be played;
    // otherwise the touch ends the turn directly.
    if (!OptionData::Instance().IsTurnEnd() || Player(kMy).GetAvailableHand().empty()) return RequestTurnEnd();
    if (BattleTurnEndPopup::IsOpened()) return;

    SetIsTouchActive(false, true);
    const Ref<BattleTurnEndPopup> popup = BattleTurnEndPopup::Create();
    popup->SetYesCallback(Bind([this] {
        SetIsTouchActive(true, true);
        RequestTurnEnd();
    }));
    popup->SetNoCallback(Bind([this] { SetIsTouchActive(true, true); }));
    popup->Open();
}

void BattleSceneManager::RequestTurnEnd() {
    // The time may have run out while the popup was closing.
    if (_toEndFlg || !Battle().IsSceneState(SceneState::kActive)) return;
    // With _turnAbortFlg set no message goes out from here, but the turn still ends.
    if (Battle().IsUser() && !_turnAbortFlg) Versus().SendTurnEnd(false);
    _toEndFlg = true;
}

// Needs at least two passes: the first commits, and once the resulting events have run, the next
// one leaves. While the connection is out, a battle that is not against the computer stays
// uncommitted and tries again in each frame.
void BattleSceneManager::AdvanceOwnTurnEnd() {
    if (_endFlg) return LeaveTurn();
    if (Battle().IsNPC() || !Versus().IsConnectionOut()) CommitTurnEnd();
}

void BattleSceneManager::EndActiveState() {
    // The callback is bound to this scene, so it is taken back before the early return, whether
    // the battle goes on or is over.
    SupportTargetStatusMaster::Instance().SetOnValidateTargetable(nullptr);
    _workingCardController = nullptr;
    if (Battle().IsSceneState(SceneState::kResult)) return;

    _turnAbortFlg = false;
    _myEvolutionFlg = true;
    Versus().ResetSendMethodCnt();
    StopHighlights();
    // The exchange empties the member before TouchEnd runs, so a button that is still held is let
    // go exactly once.
    if (_turnEndButton) std::exchange(_turnEndButton, nullptr)->TouchEnd();
    PassTurn();
    _3dUI->TurnEndEnabled(false);
}

void BattleSceneManager::RefreshAvailableCards() {
    PlayerData::CardList playable = PlayerData::GetNowPlayerData()->GetAvailableHand();
    // Compares the old list with the new one before replacing it. If A and B were playable and now
    // B and C are, A loses its particle here, B keeps it, and C gets one when AwaitMove next plays
    // them.
    for (const auto& card : _availableCardList) {
        if (card && !std::ranges::count(playable, card)) card->StopAvailableUseParticle();
    }
    _availableCardList = std::move(playable);
}

void BattleSceneManager::PlayAvailableUseCardParticle() {
    for (const auto& card : _availableCardList) {
        if (card) card->PlayAvailableUseParticle(FieldCardController::SelectParticleKind::kBattleCard);
    }
}

void BattleSceneManager::StopAvailableUseCardParticle() {
    for (const auto& card : _availableCardList) {
        if (card) card->StopAvailableUseParticle();
    }
}

void BattleSceneManager::PlayAvailableAttackParticle() {
    for (const auto& slot : Side(kMy).SelectFieldControllersWhereSummoned()) {
        const auto unit = slot->GetFieldCharacter();
        if (unit->AvailableAttack()) unit->PlayAvailableAttackParticle();
    }
}

void BattleSceneManager::StopAvailableAttackParticle() {
    for (const auto& slot : Side(kMy).SelectFieldControllersWhereSummoned()) {
        slot->GetFieldCharacter()->StopAvailableAttackParticle();
    }
}

void BattleSceneManager::StopHighlights() {
    StopAvailableUseCardParticle();
    StopAvailableAttackParticle();
}

// The opponent's turn

void BattleSceneManager::UpdateReceiveState() {
    if (_isGivenUp) return;
    if (Battle().IsEndTimeToEnemy()) EndVanishedEnemysTurn();
    if (Events().IsEvent()) return Events().EventStart();
    if (_resumeEventing && !_resumeJoined) return;
    if (!_resumeEventing) RefreshSupportEffectDisplays();

    if (_endFlg) return LeaveTurn();
    // Outside a replay, messages that are still queued run before the commit. A lottery under way
    // holds the commit back too, since its callback may still queue a move.
    if (_toEndFlg) {
        if (!_resumeEventing && _messages->HasQueued()) {
            _messages->RunReceiveFuncQueue();
        } else if (!_lotteryRunFlg) {
            CommitTurnEnd();
        }
        return;
    }
    AwaitEnemyMove();
}

void BattleSceneManager::EndVanishedEnemysTurn() {
    // Happens once a turn, because _proxyEndFlg stays set until PassTurn. The caller has checked
    // that the opponent's time is up, so an interruption within the time limit ends nothing.
    if (_toEndFlg || _proxyEndFlg || !Versus().IsEnemyInterrupt()) return;
    _proxyEndFlg = true;
    _proxyEndedTurnCnt = Battle().GetTurnCnt();
    Versus().SendTurnAbort();
    RecieveSendTurnEnd();
}

// Takes the next move from one of three sources: the missed messages of a replay, the messages of
// a live opponent, or the computer's lottery.
void BattleSceneManager::AwaitEnemyMove() {
    if (_resumeEventing) {
        _resumeEventing = _messages->RunReceiveFuncQueue();
    } else if (Battle().IsUser()) {
        _messages->RunReceiveFuncQueue();
        // A live opponent's messages are run first, then the battle operation is updated under the
        // opponent's id, as AwaitMove does under the player's own.
        Versus().TryUpdateBattleOperation(Versus().GetEnemyOwnId());
    } else if (!std::exchange(_lotteryRunFlg, true)) {
        EnemyManager::Instance().StartAIBehavior(Bind(&BattleSceneManager::CallbackEnemyActionLottery),
                                                 Battle().GetNowPlayerCamp());
    }
}

void BattleSceneManager::CallbackEnemyActionLottery(PlayerCamp camp,
                                                    std::shared_ptr<const EnemyBehaviorValue> lotteryData) {
    Delay(kEnemyActionDelay, [this, camp, lotteryData] {
        _lotteryRunFlg = false;
        if (IsOver()) return;
        // No decision means that the computer is done, so its turn ends through the same call as
        // that of a vanished opponent.
        if (!lotteryData) return RecieveSendTurnEnd();
        Enqueue(camp, *lotteryData);
    });
}

void BattleSceneManager::EndReceiveState() {
    if (!Battle().IsSceneState(SceneState::kResult)) PassTurn();
}

}  // namespace veltrune
