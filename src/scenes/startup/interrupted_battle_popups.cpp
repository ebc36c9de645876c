/*
 * Lets the player return to an interrupted battle, or settles what has become of it. CheckRestart
 * asks for the state, and OpenInterruptedBattlePopup picks the popup for it. Resuming an online
 * battle takes a new check, a rejoin of the room and a restart request; if one of these yields
 * another state, the popup closes and the matching one opens. The action that drops the saved
 * battle is handed along this chain, so the popup that comes last can still run it.
 */
#include "scenes/startup/interrupted_battle_popups.h"

#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/widget/now_loading.h"
#include "net/http_manager.h"
#include "net/track_event.h"

namespace veltrune {

namespace {

constexpr char kOnlineNote[] = "\n\n[c][D83119]※前回の対戦が終了するまで他の機能は\nご利用出来ません。[-][/c]";

/// Gives the action that removes the mark. It may run twice: after a failure, and after the retried reply.
Action ShowLoadingMark() {
    // The mark appears as soon as this function is called, since the capture shows it; the
    // returned action only takes it away. The test of `mark` is what allows a second run.
    return [mark = NowLoading::Show()] {
        if (mark) mark->DestroySceneObject();
    };
}

void ResumeBattle() { BattleSceneManager::ReplaceSceneForSnapshot(true); }

void ReportLeaver(uint32_t ownId) {
    // Acts only when the one who left is one of the two players of this battle; another id is
    // ignored.
    VersusManager& versus = VersusManager::Instance();
    if (ownId == versus.GetUserOwnId() || ownId == versus.GetEnemyOwnId()) versus.InterruptEnemy(nullptr);
}

void MergeDefeat(const Json& reply) {
    UserRank::Instance().SetValue(reply.at("user_rank"));
    UserBattle::Instance().SetValue(reply.at("user_battle"));
    UserSeason::Instance().SetValue(reply.at("user_season"));
    UserVictory::Instance().SetValue(reply.at("user_victory"));
    UserEvent::Instance().SetValue(reply.at("user_event"));
    // `after_rank_id` is optional, unlike the five records above, and the event is sent only when
    // it is there.
    if (reply.contains("after_rank_id")) TrackEvent::TrackEventSend("rank" + TextOf(reply["after_rank_id"]), 1);
}

}  // namespace

void CheckRestart(std::function<void(BattleRestartState)> callback) {
    // The mark goes up before the request. A reply takes it down before `callback` can open
    // anything; a failure only takes it down.
    const Action removeMark = ShowLoadingMark();
    const auto onReply = [=](BattleRestartState state) {
        removeMark();
        callback(state);
    };
    VersusManager::Instance().RestartCheck(onReply, removeMark);
}

void OpenInterruptedBattlePopup(BattleRestartState state, Action noRestart) {
    // `noRestart` is only handed on: the popup that opens decides whether it runs.
    switch (state) {
        case BattleRestartState::kRestart: return BattleRestartCheckPopup::Create(noRestart)->Open();
        case BattleRestartState::kNogame: return NogamePopup::Create(noRestart)->Open();
        case BattleRestartState::kForcedDefeat: return BattleForcedDefeatPopup::Create(noRestart)->Open();
    }
}

Ref<BattleRestartCheckPopup> BattleRestartCheckPopup::Create(Action cancelCallback) {
    const auto popup =
        WidgetManager::CreateTemplate<BattleRestartCheckPopup>("UI/Scenes/TitleScene/BattleRestartCheckPopup");
    popup->_cancelCallback = std::move(cancelCallback);
    // A battle against the computer is resumed or given up on the spot, while an online one has to
    // ask the server first.
    BattleSnapshotManager::Instance().IsNpc() ? popup->SetUpForComputer() : popup->SetUpForOnline();
    return popup;
}

void BattleRestartCheckPopup::SetUpForComputer() {
    SetButtonMotionAndCallback("Popup/OKButton", [this] {
        ResumeBattle();
        Close();
    });
    const Action giveUp = [this] {
        Call(_cancelCallback);
        Close();
    };
    SetButtonMotionAndCallback("Popup/CloseButton", giveUp, SoundEffectDefine::kNegativeTouch);
}

void BattleRestartCheckPopup::SetUpForOnline() {
    ReplaceTextString("Popup/Label", GetChildren<Label>("Popup/Label")->Text() + kOnlineNote);
    // Time has passed since the check that opened this popup.
    SetButtonMotionAndCallback("Popup/OKButton",
                               [this] { CheckRestart(Bind(&BattleRestartCheckPopup::OnRestartChecked)); });
    // Unlike in the computer battle, the close button is not given `_cancelCallback`, so closing
    // does not drop the saved battle.
    SetCloseButton();
}

void BattleRestartCheckPopup::OnRestartChecked(BattleRestartState state) {
    if (state != BattleRestartState::kRestart) {
        // The action runs after the close, when this popup's members may be gone, so it takes
        // copies of what the next popup needs.
        return CloseThen([state, noRestart = _cancelCallback] { OpenInterruptedBattlePopup(state, noRestart); });
    }
    // One mark covers the whole rejoin: `removeMark` travels on to Restart or OnRoomRefused, and
    // the step that ends the wait takes it down.
    const Action removeMark = ShowLoadingMark();
    VersusManager& versus = VersusManager::Instance();
    versus.RestartJoin(Bind([this, removeMark] { Restart(removeMark); }), removeMark);
    // The room may be gone since the check, and no retry would bring it back: the server says what follows.
    versus.Client()->SetRoomRefusedCallback(Bind([this, removeMark] { OnRoomRefused(removeMark); }));
}

void BattleRestartCheckPopup::OnRoomRefused(const Action& removeMark) {
    VersusManager::Instance().AskVerdictOnRefusedRejoin(Bind([this, removeMark](BattleRestartState state) {
        // The old reconnection ends first, because OnRestartChecked begins a new rejoin if the
        // verdict is kRestart.
        VersusManager::Instance().EndReconnection();
        removeMark();
        OnRestartChecked(state);
    }));
}

void BattleRestartCheckPopup::Restart(const Action& removeMark) {
    VersusManager& versus = VersusManager::Instance();
    versus.SendRestart();
    // Set before the restart is requested, so that a player who leaves during the wait is reported
    // too.
    versus.SetOtherPlayerLeaveCallback(ReportLeaver);
    const auto onReply = Bind([this, removeMark](bool canRestart) {
        removeMark();
        if (canRestart) return CloseThen(ResumeBattle);
        // A refused restart is treated as a forced defeat. The client is destroyed before the
        // popup for that state takes over.
        VersusManager::Instance().DestroyClient();
        OnRestartChecked(BattleRestartState::kForcedDefeat);
    });
    versus.Restart(BattleSnapshotManager::GetRoomId(), onReply, removeMark);
}

Ref<BattleForcedDefeatPopup> BattleForcedDefeatPopup::Create(Action cancelCallback) {
    const auto popup =
        WidgetManager::CreateTemplate<BattleForcedDefeatPopup>("UI/Scenes/TitleScene/BattleForcedDefeatPopup");
    popup->_cancelCallback = std::move(cancelCallback);
    // The button and the back key share one action, so neither of them gets past the settlement.
    const Action settle = popup->Bind(&BattleForcedDefeatPopup::Settle);
    popup->SetButtonMotionAndCallback("Popup/CloseButton", settle);
    popup->SetBackKeyCallback(settle);
    return popup;
}

void BattleForcedDefeatPopup::Settle() {
    // The loading mark does not hold the back key.
    if (std::exchange(_isSettling, true)) return;
    const Action finish = Bind([this] {
        Call(_cancelCallback);
        Close();
    });
    // The records are merged before `finish`, so `_cancelCallback` already meets the updated ones.
    const auto onReply = [finish](const Json& reply) {
        MergeDefeat(reply);
        finish();
        return true;
    };
    // A reply leaves `_isSettling` set, so the closing popup cannot send the defeat again. The
    // last action clears it, so that the player can try once more after a failure.
    HttpManager::Instance().PostWithLoading("/battle/force_defeat.php", Json::object(), onReply,
                                            Bind([this] { _isSettling = false; }));
}

Ref<NogamePopup> NogamePopup::Create(Action callback, bool isBackKeyTaking) {
    const auto popup = WidgetManager::CreateTemplate<NogamePopup>("UI/Scenes/TitleScene/NogamePopup");
    // Shared by the button and, if asked for, the back key, so that both run `callback` before the
    // popup closes.
    const Action accept = [popup, callback] {
        Call(callback);
        popup->Close();
    };
    popup->SetButtonMotionAndCallback("Popup/CloseButton", accept, SoundEffectDefine::kNegativeTouch);
    if (isBackKeyTaking) popup->SetBackKeyCallback(accept);
    return popup;
}

VELTRUNE_COMPONENT(BattleRestartCheckPopup);
VELTRUNE_COMPONENT(BattleForcedDefeatPopup);
VELTRUNE_COMPONENT(NogamePopup);

}  // namespace veltrune
