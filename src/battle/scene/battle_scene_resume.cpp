/*
 * Keeps a battle resumable by recording its state while it is played and building the scene again
 * from those records. InitSnapshot starts a new save and SaveStateCommon brings it up to date;
 * both go through SetSnapshotCommon and then SaveSnapshot, which also handles a failed write. On
 * the way back, StartResumeState restores decks, board, log and HUD, then starts ResumeRoutine.
 * That enters the saved phase directly against the computer, and by way of OnRoomJoined when a
 * room is involved.
 */
#include "battle/ai/enemy_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/scene/battle_connection_watch.h"
#include "battle/scene/battle_message_receiver.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/log/battle_log_manager.h"
#include "battle/ui/log/battle_log_popup.h"
#include "data/user/user_records.h"
#include "engine/storage/storage_errors.h"
#include "framework/popup/common_popups.h"

namespace veltrune {

using namespace shorthands;

namespace {

using SceneState = BattleManager::SceneState;

constexpr float kResumeDelay = 1;

BattleSnapshotManager& Snapshots() { return BattleSnapshotManager::Instance(); }

/// The first snapshot is taken before any phase, so until the exchange is over a resume starts it afresh.
SceneState SavedPhase() {
    const auto saved = static_cast<SceneState>(Snapshots().GetBattleManagerSnapshot()->_sceneState);
    return saved == SceneState::kNone ? SceneState::kPreparation : saved;
}

/// `canResume`: a whole save of this battle is on the device.
std::string SaveFailureText(std::error_code error, bool canResume) {
    // The same test picks both the cause and the advice below, so the two always match.
    const bool isFull = files::IsOutOfRoom(error);
    return fmt::format("{}\nバトルの途中経過を保存できませんでした。\n\n{}\n{}",
                       isFull ? "端末の空き容量が足りないため、" : "データフォルダに書き込めないため、",
                       canResume ? "中断したときは、前に保存できた\nところから再開します。"
                                 : "いま中断すると、このバトルは\n再開できません。",
                       isFull ? "空き容量を増やすと、次のターンから\nまた保存します。"
                              : "フォルダの書き込み権限を\n確かめてください。");
}

// A record whose index finds no slot is skipped, and the other slots are still restored.
void RestoreBoard() {
    for (const FieldControllerSnapshot& record : Snapshots().GetFieldControllerSnapshot()) {
        if (const auto slot = Field::GetFieldControllerFromFieldIndex(record._fieldIndex)) {
            slot->InitFromSnapshot(record);
        }
    }
}

}  // namespace

void BattleSceneManager::InitSnapshot() {
    BattleTotalityManager::Instance().Reset();
    Snapshots().DeleteSnapshot();
    Snapshots().SetSnapshot(*this);
    SetSnapshotCommon();
    SaveSnapshot(true);
}

// A failed first save leaves _isFirstSaveOwed set, so the next call writes everything the first
// one needs even when isFirst is false. Only std::system_error is handled here; other exceptions
// reach the caller.
void BattleSceneManager::SaveSnapshot(bool isFirst) {
    // Until the first save is whole, a later one is no battle to resume without what the first one writes.
    if (isFirst) _isFirstSaveOwed = true;
    try {
        if (_isFirstSaveOwed) {
            // What a resume needs besides the records comes first, so that a start cut short leaves no half a battle.
            if (Battle().IsNPC()) EnemyManager::Instance().SaveAIToFile();
            const std::string& roomId = UserBattle::Instance().GetValue()->_roomId;
            if (!roomId.empty()) BattleSnapshotManager::SetRoomId(roomId);
            if (Versus().IsWatcher()) BattleSnapshotManager::SetWatchingOwnId(Versus().WatchingOwnId());
            Snapshots().SaveSnapshotFirstTime();
        } else {
            Snapshots().SaveSnapshot();
        }
        // Reached only when nothing above threw. Clearing the second flag lets a failure after a
        // good save be told again.
        _isFirstSaveOwed = false;
        _isSaveFailureTold = false;
    } catch (const std::system_error& error) {
        // The battle goes on: only its resume is at stake, and the player must know how much of it.
        Log::Warning("The battle cannot be saved: {}", error.what());
        // Three failed saves in a row log three warnings but open one popup, because the exchange
        // returns false only the first time.
        if (std::exchange(_isSaveFailureTold, true)) return;
        const Ref<CommonButtonPopup> popup =
            CommonButtonPopup::Create(SaveFailureText(error.code(), Snapshots().IsExistsSnapshot()), "");
        popup->DeleteAddButton();
        popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
        popup->SetLayerAllChildren(LayerKind::kSystemUI);
        popup->Open();
    }
}

// Gathers records without writing them; SaveSnapshot does that afterwards. Players and slots are
// recorded anew on every call, while the log is only extended.
void BattleSceneManager::SetSnapshotCommon() {
    for (const PlayerCamp camp : kBothCamps) Snapshots().SetSnapshot(camp);
    for (const PlayerCamp camp : kBothCamps) {
        for (const auto& slot : Side(camp).GetFieldAll()) Snapshots().SetSnapshot(*slot);
    }
    const BattleLogManager& log = BattleLogManager::Instance();
    // Starts after the entries already recorded: with 5 records and 8 log entries, only indexes 5,
    // 6 and 7 are added. This relies on the log growing at its end and keeping its order.
    for (int index = Snapshots().GetBattleLogSnapshotCount(); index < log.GetLogCount(); ++index) {
        Snapshots().SetSnapshot(*log.GetLog(index));
    }
    Snapshots().SetSnapshot(Battle(), _myEvolutionFlg);
}

// While _snapshotDisallow is set, neither the records nor the save are touched.
void BattleSceneManager::SaveStateCommon() {
    if (_snapshotDisallow) return;
    SetSnapshotCommon();
    SaveSnapshot(false);
}

// Rebuilds the scene from the records at once and leaves entering the phase to ResumeRoutine, so
// nothing is played before the board, log and HUD are back.
void BattleSceneManager::StartResumeState() {
    // The exchange brings the decks in itself.
    const bool hasStarted = SavedPhase() != SceneState::kPreparation;
    for (const PlayerCamp camp : kBothCamps) {
        if (hasStarted) CreateDeck(camp);
    }
    RestoreBoard();
    // Entries return in the order they were recorded, which the index comparison in
    // SetSnapshotCommon depends on when the next save extends the log.
    for (const BattleLogValueSnapshot& record : Snapshots().GetBattleLogSnapshot()) {
        BattleLogManager::Instance().PushLog(BattleLogValue::CreateFromSnapshot(record));
    }
    if (_battleLogPopup) _battleLogPopup->UpdateCell();
    for (const auto& card : Player(kMy).GetHandList()) card->CheckHighlightCard();
    for (const PlayerCamp camp : kBothCamps) RestoreHud(camp);
    _3dUI->SetTurnFont(hasStarted);

    const BattleManagerSnapshot& battle = *Snapshots().GetBattleManagerSnapshot();
    _myEvolutionFlg = battle._myEvolutionFlg;
    Events().StackEquipments().SetCardIds(battle._stackEquipments);
    _resumeEventing = Battle().IsUser();
    _wasAwayInTurn = true;
    BattleTotalityManager::Instance().LoadFile();
    StartRoutine(ResumeRoutine());
}

// Soul is not read from a record but summed from the units on the board, so RestoreBoard must run
// first. Units with 3 and 5 give 8, and an empty side gives 0; the display and the player get the
// same number.
void BattleSceneManager::RestoreHud(PlayerCamp camp) {
    PlayerData& player = Player(camp);
    int soul = 0;
    for (const auto& slot : Side(camp).SelectFieldControllersWhereSummoned()) {
        slot->GetFieldCharacter()->CheckHighlightCharacter();
        soul += slot->GetFieldCharacter()->GetNowSoul();
    }
    _3dUI->SetViewPoint(camp, soul);
    player.SetSoul(soul);

    const auto button = _3dUI->GetClassButton(camp);
    button->SetEnable(button->CheckButtonEnable());
    // The button image is switched on only for the side whose turn it is; otherwise it is left as
    // it was.
    if (player.GetDeckClass() == CardClass::kRud && player.IsCombo() && camp == Battle().GetNowPlayerCamp()) {
        button->SetButtonImageEnable(true);
    }
}

Routine BattleSceneManager::ResumeRoutine() {
    co_await Seconds(kResumeDelay);
    const SceneState firstState = SavedPhase();
    if (firstState != SceneState::kPreparation) AllowOptions();
    // A snapshot from within a turn already holds that turn's start.
    if (firstState == SceneState::kActive) Battle().ResumeThinkTime();

    if (Battle().IsNPC()) {
        ChangeState(firstState);
    } else if (BattleSetup::Instance()._alreadyConnectRoom) {
        // The room is still connected, so the phase starts without joining again and without
        // SendRestart.
        OnRoomJoined(firstState);
    } else {
        // Runs once the join succeeds. firstState is captured by value because the routine may
        // have ended by then.
        const Action onJoined = Bind([this, firstState] {
            OnRoomJoined(firstState);
            Versus().SendRestart();
        });
        Versus().RestartJoin(onJoined, nullptr);
    }
}

// The random state and the send count are loaded before ChangeState, so the phase starts from the
// saved values and not from those of a new scene. Both paths with a room, newly joined or still
// connected, come through here.
void BattleSceneManager::OnRoomJoined(SceneState firstState) {
    _resumeJoined = true;
    RandomStateSnapshotFile::Load();
    BattleSnapshotManager::LoadSendMethodCount();
    _connection->Watch();
    _connection->AskWhoIsAway();
    _messages->CheckEffectiveWaitReceive();
    ChangeState(firstState);
}

}  // namespace veltrune
