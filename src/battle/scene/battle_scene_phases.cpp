/*
 * Runs the battle scene as a state machine: frame updates and touches are passed on to the
 * handlers of the current phase. A battle goes from preparation through start, turn-up and draw to
 * the active or receive phase, while a turn-up at the turn limit leads to the result instead.
 * Steps hand the next one over as a callback or a delay, so late ones check `IsOver()` first. Two
 * ways out cut across this order: `GotoForceResult` cancels the events and jumps to the result,
 * and `GiveUp` stops play and shows a verdict that leads back home. Once `_isGivenUp` is set, the
 * first way is barred.
 */
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/battle_turn_end_popup.h"
#include "battle/ui/enemy_use_card_detail.h"
#include "battle/ui/log/battle_log_popup.h"
#include "engine/core/time.h"
#include "engine/scene/camera.h"
#include "framework/popup/common_popups.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/battle_cutins.h"
#include "net/thread_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/startup/interrupted_battle_popups.h"
#include "sound/battle_sound_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

constexpr float kResultDelay = 0.75f;
constexpr int kCountdownSortingOrder = 3;
/// The opponent's card shows for 1.5 s and takes 0.3 s to go back.
constexpr double kShownCardWaitMost = 1.8;
constexpr char kRefusedMoveText[] = "対戦相手の不正な操作を検出したため、\nバトルを終了しました。";

/// Picks are rays straight down, which must start above everything.
Vec3 AtCameraHeight(Vec3 point) { return {point.x, Camera::Main()->GetObject().Position().y, point.z}; }

}  // namespace

// Fills the handler tables from one list of phases, so a new phase needs a row here before
// `ChangeState` can do anything useful with it. Handlers a row doesn't name stay null and are not
// added.
void BattleSceneManager::AddStateFunction() {
    using enum SceneState;
    using Self = BattleSceneManager;
    using Step = void (Self::*)();
    using Touch = void (Self::*)(Vec3);
    struct Phase {
        SceneState state;
        Step start = nullptr, update = nullptr, end = nullptr, save = nullptr;
        Touch began = nullptr, moved = nullptr, ended = nullptr;
    };
    static constexpr Phase kPhases[] = {
        {kPreparation, &Self::StartPreparationState, &Self::UpdatePreparationState, &Self::EndPreparation,
         &Self::SaveStateCommon, &Self::OnTouchBeganPreparation, &Self::OnTouchMovedPreparation,
         &Self::OnTouchEndedPreparation},
        {.state = kStart, .start = &Self::StartStartState},
        {.state = kTurnUp, .start = &Self::StartTurnUpState, .ended = &Self::OnTouchEndedTurnUpState},
        {.state = kDraw, .start = &Self::StartDrawState, .ended = &Self::OnTouchEndedTurnUpState},
        {kActive, &Self::StartActiveState, &Self::UpdateActiveState, &Self::EndActiveState, &Self::SaveStateCommon,
         &Self::OnTouchBeganActiveState, &Self::OnTouchMovedActiveState, &Self::OnTouchEndedActiveState},
        {kReceive, &Self::StartReceiveState, &Self::UpdateReceiveState, &Self::EndReceiveState, &Self::SaveStateCommon,
         &Self::OnTouchBeganReceiveState, &Self::OnTouchMovedReceiveState, &Self::OnTouchEndedReceiveState},
        {.state = kResult, .start = &Self::StartResultState, .ended = &Self::OnTouchEndedResultState},
        {.state = kResume, .start = &Self::StartResumeState},
    };
    for (const Phase& phase : kPhases) {
        // Serves both handler kinds: `bind_front` fixes only `this`, so a step is left with no
        // argument and a touch handler still takes its position.
        const auto add = [&](auto& table, auto handler) {
            if (handler) table.Add(phase.state, std::bind_front(handler, this));
        };
        add(_startMethod, phase.start);
        add(_updateMethod, phase.update);
        add(_endMethod, phase.end);
        add(_saveMethod, phase.save);
        add(_onTouchBeganMethod, phase.began);
        add(_onTouchMovedMethod, phase.moved);
        add(_onTouchEndedMethod, phase.ended);
    }
    ChangeState(kNone);
}

// The tables still point at the old phase while its end and save handlers run, and all of them are
// switched before the new start handler is called. Start comes last, so whatever it triggers
// already finds the new phase in place. Once the battle is over, every change is ignored.
void BattleSceneManager::ChangeState(SceneState state) {
    if (IsOver()) return;
    // The old phase ends and saves with the new one already on record, so that a resume goes on from there.
    Battle().SetSceneState(state);
    _endMethod.Call();
    _saveMethod.Call();
    for (auto* table : {&_startMethod, &_updateMethod, &_endMethod, &_saveMethod}) table->SetState(state);
    for (auto* table : {&_onTouchBeganMethod, &_onTouchMovedMethod, &_onTouchEndedMethod}) table->SetState(state);
    _onTouchKeepMethod.SetState(state);
    _startMethod.Call();
}

void BattleSceneManager::SceneUpdate() { _updateMethod.Call(); }

// Touches are dropped while `_canTouch` is false. Handlers get the touch's x and z with the
// camera's height as y, so they must not read y as a point on the board.
void BattleSceneManager::OnTouchBegan(Vec3 touchPos) {
    if (_canTouch) _onTouchBeganMethod.Call(AtCameraHeight(touchPos));
}

void BattleSceneManager::OnTouchKeep(float keepTime) {
    if (_canTouch) _onTouchKeepMethod.Call(keepTime);
}

void BattleSceneManager::OnTouchMoved(Vec3 touchPos) {
    if (_canTouch) _onTouchMovedMethod.Call(AtCameraHeight(touchPos));
}

void BattleSceneManager::OnTouchEnded(Vec3 touchPos) {
    if (_canTouch) _onTouchEndedMethod.Call(AtCameraHeight(touchPos));
}

// The phase has no update handler; the banner's end callback is what moves the battle on to the
// first turn-up.
void BattleSceneManager::StartStartState() {
    const auto banner = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DStart>();
    banner->SetAutoDestroy(true);
    banner->SetPlayEndCallback(Bind(&BattleSceneManager::ChangeState, SceneState::kTurnUp));
    banner->PlayBattleStart();
}

bool BattleSceneManager::CheckGoToResult() { return Battle().GetTurnCnt() == BattleManager::kGoToResultStateTurn; }

void BattleSceneManager::StartTurnUpState() {
    // Tested before anything is announced, so that the final count brings up the result without a
    // banner, a voice or a turn start.
    if (CheckGoToResult()) {
        Delay(kResultDelay, [this] { ChangeState(SceneState::kResult); });
        return;
    }
    StartRoutine(AnnounceTurn());
    // The log is told of each new turn except the very first one of the battle, when the first
    // player is on the first turn.
    const bool opensBattle = Battle().IsFirstTurn() && Battle().IsFirstPlayerTurn();
    if (!opensBattle && _battleLogPopup) _battleLogPopup->UpdateTurn(Battle().GetNowPlayerCamp());
}

Routine BattleSceneManager::AnnounceTurn() {
    // The banner and the count are drawn over the board's cards, so they would hide the card that the opponent has
    // just shown, often the last of its turn. They wait for it, though never long enough to hold up the battle.
    const double latest = Time::Now() + kShownCardWaitMost;
    co_await Until([latest] { return !EnemyUseCardDetail::IsOnShow() || Time::Now() >= latest; });
    // The battle may have ended during the wait, and the banner must not start over the result.
    if (IsOver()) co_return;

    SoundManager::Stop(SoundKind::kQueVoice);
    SoundManager::Stop(SoundKind::kVoice);
    if (Battle().IsMyTurn()) {
        // The two lines alternate with the turn count: counts 2 and 4 play `kGame1`, 3 and 5 play
        // `kGame2`.
        const auto voice = Battle().GetTurnCnt() % 2 == 0 ? LeaderVoiceDefine::kGame1 : LeaderVoiceDefine::kGame2;
        BattleSoundManager::PlayLeaderVoice(BattleSetup::Instance()._mySkinId, voice, false);
    }
    // `BeginTurn` is left to the banner's callback, while the countdown below is started without
    // waiting for it.
    _3dUI->TurnChangePerformance(Battle().IsMyTurn(), Bind(&BattleSceneManager::BeginTurn));
    ShowEvolutionCountdown();
}

void BattleSceneManager::BeginTurn() {
    if (IsOver()) return;
    // The player whose turn it is comes first in both loops, and both players start their turn
    // before either side of the board does. Slip damage follows, and its callback opens the draw
    // phase.
    const PlayerCamp camps[] = {Battle().GetNowPlayerCamp(), Battle().GetReceivePlayerCamp()};
    for (const PlayerCamp camp : camps) Player(camp).TurnStart();
    for (const PlayerCamp camp : camps) Side(camp).TurnStart();
    Field::SlipDamage(Bind(&BattleSceneManager::ChangeState, SceneState::kDraw));
}

void BattleSceneManager::ShowEvolutionCountdown() {
    const PlayerCamp camp = Battle().GetNowPlayerCamp();
    // Three turns before the evolution turn this gives 3, on that turn 0, which is still shown,
    // and afterwards a negative number, which ends the countdown.
    const int turnsLeft = BattleManager::kAvailableRevolutionTurn - Battle().GetTurnCnt();
    if (Player(camp).GetDeckClass() != CardClass::kLume || turnsLeft < 0) return;

    _3dUI->GetClassButton(camp)->SetAvailableRevolutionTurnCount(turnsLeft);
    // Both players' class buttons show the count, but the cut-in is for the own turn alone.
    if (camp != kMy) return;
    const auto cutin = Anim2DClassLume::Create(turnsLeft, !Battle().IsFirstTurn());
    cutin->Play(Anim2DBase::kAnimationNoLoop);
    cutin->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    cutin->SetSortingOrderAllChildren(kCountdownSortingOrder);
}

void BattleSceneManager::StartDrawState() {
    // The battle's own turn start waits until the cards are drawn, and the choice between playing
    // and watching the opponent is made after it.
    const Action onDrawn = Bind([this] {
        Battle().TurnStart();
        ChangeState(Battle().IsMyTurn() ? SceneState::kActive : SceneState::kReceive);
    });
    PlayerData::GetNowPlayerData()->Draw(onDrawn, kDrawCnt, 0);
}

void BattleSceneManager::ForfeitBy(PlayerCamp camp) {
    // The camp that forfeits loses, and exactly one of the two retire flags is set to tell the
    // result who left.
    GotoForceResult(camp == kMy ? BattleResult::kLose : BattleResult::kWin, false, camp == kMy, camp == kEnemy);
}

void BattleSceneManager::OnRefusedMove(const std::string& why) {
    if (IsOver()) return;
    Versus().ReportViolation(why);
    // The event that found the move is still running; the result takes the events apart.
    Delay(0, [this] {
        // Checked again, since the battle may have ended between the report and this delayed call.
        if (IsOver()) return;
        GotoForceResult(BattleResult::kWin, false, false, true);
        // The opening hand is drawn above all else, and would cover the message.
        for (const PlayerCamp camp : kBothCamps) Player(camp).SetHandLayer(LayerKind::kDefault);
        const Ref<CommonPopup> popup = CommonPopup::Create(kRefusedMoveText);
        popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        popup->SetSortingOrderAllChildren(kMessageSortingOrder);
        popup->Open();
    });
}

void BattleSceneManager::GiveUp(BattleRestartState verdict) {
    // The exchange makes this run once, however many times a verdict arrives. From here on
    // `GotoForceResult` returns at once and the preparation update stands still.
    if (IsOver() || std::exchange(_isGivenUp, true)) return;
    Versus().EndReconnection();
    Events().EventCancel();
    FieldEventManager::DelInstance();
    Events().SetEventAvailable(false);
    BattleTurnEndPopup::ForceClose();
    TouchReset();
    _canTouch = false;
    // The message that the link is unstable would lie across the verdict.
    const Action show = Bind(&BattleSceneManager::ShowVerdict, verdict);
    // The verdict opens from the closing callback if a system window is up, and directly
    // otherwise.
    IsSystemWindowOpen() ? CloseSystemMessage(show) : show();
}

void BattleSceneManager::ShowVerdict(BattleRestartState verdict) {
    // The saved battle goes once the player has taken the verdict in; the title asks again until then.
    const Action leave = [] {
        // `leave` captures nothing and works through shared instances, so it does not rely on this
        // scene's members. The scene is replaced last, after the saved battle is gone.
        BattleSnapshotManager::Instance().DeleteSnapshot();
        // The server has taken the battle off the player's row.
        VersusManager::Instance().LoginCheck();
        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus);
    };
    // A popup closed without the verdict taken would leave the player in a battle that is no more.
    const Ref<PopupBase> popup = verdict == BattleRestartState::kNogame
                                     ? Ref<PopupBase>(NogamePopup::Create(leave, /*isBackKeyTaking=*/true))
                                     : Ref<PopupBase>(BattleForcedDefeatPopup::Create(leave));
    for (const PlayerCamp camp : kBothCamps) Player(camp).SetHandLayer(LayerKind::kDefault);
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    popup->SetSortingOrderAllChildren(kMessageSortingOrder);
    popup->Open();
}

void BattleSceneManager::GotoForceResult(BattleResult state, bool isLeaveOfWatcher, bool isOwnRetire,
                                         bool isEnemyRetire) {
    // A given-up battle shows its verdict instead of a result, so the two endings cannot overlap.
    if (IsOver() || _isGivenUp) return;
    // The computer may be thinking about the board, which the result takes apart.
    ThreadManager::Instance().RemoveThread(ThreadManager::ThreadKind::kEnemyAI);
    Events().EventCancel();
    FieldEventManager::DelInstance();
    BattleTurnEndPopup::ForceClose();
    CloseSystemMessage();
    Battle().EndTimeUpParticle();
    // Touches may have been switched off by the phase being cut short, and the result phase has a
    // touch handler that would otherwise get nothing.
    _canTouch = true;
    SetIsTouchActive(true, true);

    // These must be set before `ChangeState`, which calls the start handler of the result phase
    // before it returns.
    _resultState = state;
    _resultState_isLeaveOfWatcher = isLeaveOfWatcher;
    _resultState_isOwnRetire = isOwnRetire;
    _resultState_isEnemyRetire = isEnemyRetire;
    ChangeState(SceneState::kResult);
}

}  // namespace veltrune
