#include "support/online_player.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_snapshots.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "data/data_manager.h"
#include "data/master/master_sets.h"
#include "data/user/user_records.h"
#include "engine/base/device_clock.h"
#include "engine/base/log.h"
#include "engine/core/random.h"
#include "engine/core/real_time.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "net/http_manager.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "support/battle_bot.h"
#include "support/battle_driver.h"
#include "support/game_activity.h"
#include "support/local_game.h"
#include "support/spawn_program.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

using namespace shorthands;

constexpr int kMatchFrameLimit = 20'000;
constexpr char kReportName[] = "report.txt";
/// What the side's process plays, and against which server, written by the process that starts it.
constexpr char kSideName[] = "side.json";
constexpr char kProfileName[] = "profile.json";
/// Names the side's folder in the environment of a process that is to play it.
constexpr char kSideVariable[] = "VELTRUNE_ONLINE_SIDE";
/// The process that started it, which it does not outlive.
constexpr char kParentVariable[] = "VELTRUNE_ONLINE_PARENT";
/// Words of the message that the other's move was refused.
constexpr char kRefusedWords[] = "対戦相手の不正な操作を検出";

}  // namespace

std::string DescribeOnlineBoard() {
    std::map<uint32_t, std::string> sides;
    for (const PlayerCamp camp : {PlayerCamp::kMy, PlayerCamp::kEnemy}) {
        const uint32_t ownId = camp == PlayerCamp::kMy ? Versus().GetUserOwnId() : Versus().GetEnemyOwnId();
        std::string text = fmt::format("{}: deck {}, hand", ownId, Player(camp).GetDeckNumber());
        for (const auto& card : Player(camp).GetHandList()) text += fmt::format(" {}", card->GetCardId());
        text += ", board";
        for (const auto& slot : Side(camp).SelectFieldControllersWhereSummoned()) {
            const auto unit = slot->GetFieldCharacter();
            text += fmt::format(" {}={}({})", slot->GetFieldIndex() % Field::kFieldObjectMax, unit->GetCardId(),
                                unit->GetNowSoul());
        }
        sides[ownId] = text;
    }
    std::string text =
        fmt::format("active {}", Battle().IsMyTurn() ? Versus().GetUserOwnId() : Versus().GetEnemyOwnId());
    for (const auto& [ownId, side] : sides) text += " | " + side;
    return text + " | random " + RandomStateToText(Random::Shared().State());
}

namespace {

/// Milliseconds on the machine's steady clock, which every process reads alike.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* ResultName(BattleResult result) {
    return result == BattleResult::kWin ? "win" : result == BattleResult::kLose ? "lose" : "draw";
}

class SidePlayer {
public:
    SidePlayer(const ServerProfile& profile, const OnlineSide& side)
        : _side(side),
          _game(side.folder / "Device", profile),
          _ui([this] { Step(); }),
          _driver(_ui),
          _report(side.folder / kReportName, std::ios::app) {}

    void Play() {
        switch (_side.start) {
            case OnlineSide::Start::kMatch: Match(); break;
            case OnlineSide::Start::kResume: Resume(); break;
            case OnlineSide::Start::kPrivateHost:
            case OnlineSide::Start::kPrivateGuest: EnterPrivateRoom(); break;
        }
        PlayBattle();
        for (int battle = 1; battle < _side.battles && _side.start == OnlineSide::Start::kMatch; ++battle) {
            if (Scenes::CurrentName() != "HomeScene") _ui.Tap("ReturnButton");
            _ui.WaitScene("HomeScene");
            _ui.WaitIdle();
            StartAnotherBattle();
            MatchFromHome();
            PlayBattle();
        }
    }

    void PlayBattle() {
        if (Scenes::CurrentName() != "BattleScene") return;
        BattleBot bot(_driver, _side.seed);
        while (true) {
            // The move is awaited before the thought: right after the last one the scene seldom waits yet.
            _driver.WaitForMove();
            LeaveExchangeToCount();
            Think();
            if (!bot.Move()) break;
            if (IsRetireTime()) {
                Write(fmt::format("retired {} {}", Battle().GetTurnCnt(), Versus().GetSendMethodCnt()));
                _driver.Retire();
            }
        }
        if (BattleDriver::IsGivenUp()) return TakeVerdictInBattle();
        if (BattleDriver::IsTimedOut()) return TakeTimeOut();
        if (Battle().GetBattleKind() == BattleKind::kFriend) return ReturnToRoom();
        FinishResult();
        const auto rank = UserRank::Instance().GetValue();
        Write(fmt::format("rank {} {}", rank->_rankId, rank->_exp));
    }

    void Write(const std::string& line) {
        _report << line << '\n';
        _report.flush();
    }

    /// Closes the game, as a player who is done does, so that whatever its closing logs is reported too.
    void Quit() { _game.Quit(); }

private:
    /// The verdict may open under it: whatever else shows, this one is on top until it is closed.
    static bool IsRefusalShown() {
        return UiDriver::CanTap("CommonPopup/Popup/CloseButton") && UiDriver::IsTextShown(kRefusedWords);
    }

    /// Taps through the result, and closes the notices of rewards that a ranked win brings.
    void FinishResult() {
        const auto isSettled = [] {
            const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
            return (UiDriver::CanTap("CommonPopup/Popup/CloseButton") && !IsRefusalShown()) ||
                   (scene && scene->HasResultScreen());
        };
        _ui.WaitUntil(BattleDriver::IsOver, "the result", kMatchFrameLimit);
        _ui.WaitUntil([&] { return isSettled() || IsRefusalShown(); }, "the settled result", kMatchFrameLimit);
        if (IsRefusalShown()) {
            // The other's move was refused: the player is told so first, and the server's verdict follows.
            Write(fmt::format("refused at {}", SteadyMs()));
            _ui.WaitIdle();
            SnapSide("refused");
            _ui.Tap("CommonPopup/Popup/CloseButton");
            _ui.WaitUntil([&] { return !UiDriver::IsTextShown(kRefusedWords) && isSettled(); }, "the verdict",
                          kMatchFrameLimit);
        }
        if (UiDriver::CanTap("CommonPopup/Popup/CloseButton")) {
            // The server counted the battle for nobody.
            Write(fmt::format("verdict at {} {}", SteadyMs(), Scenes::CurrentName()));
            std::string words = UiDriver::Text("CommonPopup/Popup/Label");
            std::ranges::replace(words, '\n', '/');
            Write("verdict text " + words);
            Write("result none");
            _ui.WaitIdle();
            SnapSide("no-result");
            _ui.Tap("CommonPopup/Popup/CloseButton");
            _ui.WaitScene("HomeScene");
            return;
        }
        Write(fmt::format("result {}", ResultName(BattleSceneManager::Current()->GetResultState())));
        for (int taps = 0; taps < 200; ++taps) {
            if (UiDriver::CanTap("ReturnButton")) return;
            if (UiDriver::CanTap("ResultRewardUI/CloseButton")) {
                _ui.Tap("ResultRewardUI/CloseButton");
            } else {
                _ui.TapAt({-690, 900});
            }
            _ui.Frames(10);
        }
        throw DriveError("the result screen shows no way out");
    }

    /// The battle could not go on: the server's verdict is up over the board, and then the player goes home.
    void TakeVerdictInBattle() {
        _ui.WaitUntil([] { return UiDriver::CanTap("NogamePopup/Popup/CloseButton"); }, "the verdict",
                      kMatchFrameLimit);
        Write(fmt::format("verdict at {} {}", SteadyMs(), Scenes::CurrentName()));
        Write("result none");
        _ui.WaitIdle();
        SnapSide("verdict-in-battle");
        _ui.Tap("NogamePopup/Popup/CloseButton");
        _ui.WaitScene("HomeScene");
        _ui.WaitIdle();
        Write("home");
    }

    /// The way back into the room ran out of tries: the message sends the player to the title, whose tap asks the
    /// server what became of the battle, again each time that the server does not answer.
    void TakeTimeOut() {
        Write(fmt::format("timed out at {}", SteadyMs()));
        if (!_side.isTimeOutExpected) Write("fault the way back timed out");
        _ui.WaitIdle();
        SnapSide("time-out");
        _ui.Tap(BattleDriver::kTimeOutClose);
        _ui.WaitScene("TitleScene");
        _ui.Tap("TouchField");
        constexpr char kRetry[] = "CommonButtonPopup/Popup/AddButton";
        constexpr int kStep = 10;
        for (int frames = 0; !UiDriver::CanTap("NogamePopup/Popup/CloseButton"); frames += kStep) {
            if (frames > kMatchFrameLimit) throw DriveError("the title never gave the verdict");
            if (UiDriver::CanTap(kRetry)) {
                if (!std::exchange(_hasSnappedRetry, true)) SnapSide("title-retry");
                _ui.Tap(kRetry);
            }
            _ui.Frames(kStep);
            // A server that is away cuts each call off, and says no more.
            for (const std::string& error : Log::TakeErrors()) {
                if (!error.ends_with("cut off on its way")) Write("fault " + error);
            }
        }
        Write(fmt::format("verdict at {} {}", SteadyMs(), Scenes::CurrentName()));
        TakeNoGame();
    }

    /// Another battle after the first: what the side noted of the last one is forgotten, as the report does.
    void StartAnotherBattle() {
        Write("battle");
        _lastTurn = 0;
        _thoughtTurn = -1;
        _isEnemyInterruptNoted = false;
        _enemyLostFrames = 0;
        _linkOutFrames = 0;
        _heardMoveTurn = -1;
        _exchangeState = 0;
        _exchangeHighest = 0;
        _awayTurn.reset();
    }

    /// Waits while the exchange counts down to its end, as a player who never agrees.
    void LeaveExchangeToCount() {
        if (!_side.isExchangeLeftToCount || !BattleDriver::IsExchanging()) return;
        // Its count goes by the time that passes, and frames here come quicker than a screen's.
        constexpr int kExchangeFrameLimit = 40'000;
        _ui.WaitUntil([] { return !BattleDriver::IsExchanging(); }, "the exchange's count", kExchangeFrameLimit);
        _driver.WaitForMove();
    }

    /// Before the first move of each turn of its own.
    void Think() {
        const bool isThinkingFault =
            _side.fault == OnlineSide::Fault::kOutthink || _side.fault == OnlineSide::Fault::kFreeze;
        const bool isFaultTurn = isThinkingFault && !_isFaultDone && Battle().IsMyTurn() &&
                                 Battle().GetTurnCnt() >= _side.faultTurn && BattleDriver::IsWaitingForMove();
        if (isFaultTurn) _isFaultDone = true;
        if (_side.fault == OnlineSide::Fault::kOutthink && isFaultTurn) {
            Write(fmt::format("outthinking {}", Battle().GetTurnCnt()));
            if (_side.stallFrames > 0) {
                // As long as the other side takes for that many frames at the pace that this machine runs them.
                Write(fmt::format("stalled {}", Battle().GetTurnCnt()));
                std::this_thread::sleep_for(_side.stallFrames * _framePace);
                RealTime::GiveUp(_side.stallFrames * Time::kStep);
            }
            const int turn = Battle().GetTurnCnt();
            _ui.WaitUntil([turn] { return !Battle().IsMyTurn() || Battle().GetTurnCnt() != turn; },
                          "the turn's own time", 30 * 120);
            return _driver.WaitForMove();
        }
        if (_side.fault == OnlineSide::Fault::kFreeze && isFaultTurn) {
            _ui.Frames(_side.thinkFrames);
            Write(fmt::format("frozen at {}", SteadyMs()));
            SnapSide("frozen");
            // Its game stops with its link open: the server hears nothing more from it, nor does the other.
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (_side.fault == OnlineSide::Fault::kFreeze) return;
        if (_side.thinkFrames == 0 || !Battle().IsMyTurn() || !BattleDriver::IsWaitingForMove()) return;
        if (std::exchange(_thoughtTurn, Battle().GetTurnCnt()) == Battle().GetTurnCnt() && !_side.isThinkingEachMove) {
            return;
        }
        Write(fmt::format("thinking {}", Battle().GetTurnCnt()));
        _ui.Frames(_side.thinkFrames);
    }

    /// Both sides' pictures land in one folder.
    void SnapSide(std::string_view name) { _ui.Snap(fmt::format("{}-{}", _side.folder.filename().string(), name)); }

    void LogIn(const std::string& scene) {
        _game.Start(scene);
        if (DataManager::Instance().IsNewBie()) {
            DataManager::Instance().UpdateIdentity(_side.identity);
            TutorialManager& tutorial = TutorialManager::Instance();
            tutorial.SetNowProgress(TutorialProgress::kAllClear);
            for (int help = 0; help <= static_cast<int>(TutorialDescription::kShopLeaderSkin); ++help) {
                tutorial.SetDescFlg(TutorialDescription{help});
            }
        }
    }

    void Match() {
        LogIn("");
        DataManager::Instance().RegistConfRequest();
        if (!_game.FinishRequests()) throw DriveError("the login failed");
        MasterSets::RequestHome();
        if (!_game.FinishRequests()) throw DriveError("the tables did not load");
        Scenes::Load("HomeScene");
        _ui.WaitScene("HomeScene");
        _ui.WaitIdle();
        MatchFromHome();
    }

    void MatchFromHome() {
        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus);
        _ui.WaitScene("HomeScene");
        _ui.Tap(_side.kind == BattleKind::kRank ? "RankButton" : "CasualButton");
        _ui.WaitScene("CasualBattleScene");
        _ui.WaitIdle();
        _ui.Tap("DeckMainDeckSelectTableCell0");
        _ui.Tap("StartButton");
        _ui.WaitUntil([] { return Scenes::CurrentName() == "BattleScene"; }, "an opponent", kMatchFrameLimit);
    }

    bool IsHost() const { return _side.start == OnlineSide::Start::kPrivateHost; }
    std::filesystem::path Signal(const std::string& step, bool isHost) const {
        return _side.meeting / fmt::format("{} {}", isHost ? "host" : "guest", step);
    }

    void EnterPrivateRoom() {
        std::filesystem::create_directories(_side.meeting);
        LogIn("");
        DataManager::Instance().RegistConfRequest();
        if (!_game.FinishRequests()) throw DriveError("the login failed");
        Scenes::Load("HomeScene");
        _ui.WaitScene("HomeScene");
        _ui.WaitIdle();
        if (!_side.startAfter.empty()) {
            constexpr int kStartFrameLimit = 60'000;
            _ui.WaitUntil([this] { return std::filesystem::exists(_side.meeting / _side.startAfter); },
                          _side.startAfter, kStartFrameLimit);
        }
        if (!IsHost()) {
            _ui.WaitUntil([this] { return std::filesystem::exists(Signal("room", true)); }, "the room",
                          kMatchFrameLimit);
        }
        _ui.WaitIdle();
        // The home page may still be settling after the wait: a tap it let pass is given again.
        for (int tries = 0; !UiDriver::CanTap("VersusUI/PrivateButton"); ++tries) {
            if (tries == 5) throw DriveError("the versus page does not open");
            if (UiDriver::CanTap("MultiButton")) _ui.Tap("MultiButton");
            _ui.Frames(60);
        }
        _ui.Tap("VersusUI/PrivateButton");
        _ui.WaitObject("HomeScenePrivateBattlePopup");
        _ui.WaitIdle();
        if (IsHost()) {
            // Watchers are let in unless the box is cleared.
            _ui.Tap("Popup/Tabs/RoomCreate");
            _ui.WaitIdle();
            _ui.Tap("Values/RoomCreate/CreateButton");
        } else {
            _ui.WaitObject("PrivateBattleFriendTableCell0/EnterButton");
            _ui.Tap("PrivateBattleFriendTableCell0/EnterButton");
        }
        _ui.WaitScene("PrivateBattleScene");
        _ui.WaitIdle();
        if (IsHost()) {
            std::ofstream(Signal("room", true)) << "1";
            _ui.WaitUntil([] { return !UiDriver::Text("ClientFrame/PlayerName").empty(); }, "the guest",
                          kMatchFrameLimit);
        }
        _ui.Tap("HostFrame/DeckView/DeckButton");
        _ui.WaitObject("DeckSelectUI/DeckTable/TableView");
        _ui.WaitIdle();
        _ui.Tap("DeckMainDeckSelectTableCell0");
        _ui.WaitObject("PrivateBattleDeckSelectPopup");
        _ui.Tap("PrivateBattleDeckSelectPopup/Popup/OKButton");
        _ui.WaitGone("PrivateBattleDeckSelectPopup");
        _ui.WaitIdle();
        _ui.Tap("MainUI/PreparationButton");
        _ui.WaitUntil([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle", kMatchFrameLimit);
        Write(fmt::format("private {} {}", Versus().GetUserOwnId(), Versus().GetEnemyOwnId()));
    }

    /// A private battle's result has no buttons: it goes back to the room by itself, where both meet again.
    void ReturnToRoom() {
        _ui.WaitUntil(BattleDriver::IsOver, "the result", kMatchFrameLimit);
        Write(fmt::format("result {}", ResultName(BattleSceneManager::Current()->GetResultState())));
        for (int taps = 0; Scenes::CurrentName() != "PrivateBattleScene"; ++taps) {
            if (taps > 400) throw DriveError("the result did not go back to the room");
            if (UiDriver::CanTap("ResultRewardUI/CloseButton")) _ui.Tap("ResultRewardUI/CloseButton");
            _ui.TapAt({-690, 900});
            _ui.Frames(10);
        }
        _ui.WaitIdle();
        _ui.WaitUntil([] { return !UiDriver::Text("ClientFrame/PlayerName").empty(); }, "the other player",
                      kMatchFrameLimit);
        _ui.WaitUntil([] { return UiDriver::CanTap("MainUI/PreparationButton"); }, "the open room", kMatchFrameLimit);
        Write("back in the room");
        std::ofstream(Signal("back", IsHost())) << "1";
        // Leaving at once would break the room up under the other one.
        _ui.WaitUntil([this] { return std::filesystem::exists(Signal("back", !IsHost())); }, "the other one back",
                      kMatchFrameLimit);
    }

    /// Once the side has sent a move after the cut, or has ended its turn: at once, as the silence is yet unnoticed.
    bool IsRetireTime() {
        if (std::exchange(_isRetireDue, false)) return !BattleDriver::IsOver();
        if (_side.fault != OnlineSide::Fault::kCutLinkAndRetire || !_isFaultDone || _hasRetired) return false;
        if (BattleDriver::IsOver()) return false;
        if (Battle().IsMyTurn()) {
            if (Versus().GetSendMethodCnt() <= _methodCntAtCut) return false;
            _driver.WaitForMove();
            if (BattleDriver::IsOver() || BattleDriver::IsChoosingSlot() || BattleDriver::IsChoosingOption()) {
                return false;
            }
        }
        _hasRetired = true;
        return true;
    }

    /// Notes the other side's moves and retirement as they reach the client, before the battle takes them.
    void Listen() {
        const Ref<OnlineMultiClient> client = Versus().Client();
        if (!client || client.Get() == _heardClient.Get()) return;
        _heardClient = client;
        client->AddReceivedMessageHandler([this](uint32_t sender, const ReceiveData& data) {
            if (sender != Versus().GetEnemyOwnId()) return false;
            if (data._methodName == "RecieveBattleRetire") Write("heard retire");
            if (data._methodName == "RecieveSendTurnAbort") Write("heard turn abort");
            const std::optional<Json> param = ParseJson(data._paramJsonString);
            if (param && param->is_object() && param->contains("send_method_cnt") && param->contains("turn_cnt")) {
                Write(
                    fmt::format("heard {} {}", DumpJson((*param)["turn_cnt"]), DumpJson((*param)["send_method_cnt"])));
                if (data._methodName != "RecieveSendTurnEnd" && (*param)["turn_cnt"].is_number_integer()) {
                    _heardMoveTurn = (*param)["turn_cnt"].get<int>();
                }
            }
            return false;
        });
    }

    void Resume() {
        LogIn("TitleScene");
        _ui.WaitScene("TitleScene");
        _ui.Tap("TouchField");
        _ui.WaitUntil(
            [] {
                return UiDriver::CanTap("BattleRestartCheckPopup/Popup/OKButton") ||
                       UiDriver::CanTap("BattleForcedDefeatPopup/Popup/CloseButton") ||
                       UiDriver::CanTap("NogamePopup/Popup/CloseButton");
            },
            // A server that has just started again may take its time over the first calls.
            "the interrupted battle", kMatchFrameLimit);
        if (UiDriver::CanTap("BattleForcedDefeatPopup/Popup/CloseButton")) return TakeForcedDefeat();
        if (UiDriver::CanTap("NogamePopup/Popup/CloseButton")) return TakeNoGame();
        _ui.Tap("BattleRestartCheckPopup/Popup/OKButton");
        // The other may win in the meantime, and then there is nothing to go back to.
        _ui.WaitUntil(
            [] {
                return (Scenes::CurrentName() == "BattleScene" && !GameActivity::IsChangingScene()) ||
                       UiDriver::CanTap("BattleForcedDefeatPopup/Popup/CloseButton");
            },
            "the battle again", kMatchFrameLimit);
        if (Scenes::CurrentName() != "BattleScene") TakeForcedDefeat();
    }

    /// The battle is gone: the popup says it counts for nobody, and the player goes on home.
    void TakeNoGame() {
        Write("result none");
        _ui.Snap("no-game");
        _ui.Tap("NogamePopup/Popup/CloseButton");
        _ui.WaitGone("NogamePopup");
        // A server that started again may offer its content anew on the way.
        for (int waits = 0; Scenes::CurrentName() != "HomeScene"; ++waits) {
            if (waits > 600) throw DriveError("the title did not go on home");
            if (UiDriver::CanTap("ConfirmDownloadPopup/Popup/OKButton")) _ui.Tap("ConfirmDownloadPopup/Popup/OKButton");
            _ui.Frames(10);
        }
        Write("home");
    }

    void TakeForcedDefeat() {
        Write("forced defeat");
        _ui.Tap("BattleForcedDefeatPopup/Popup/CloseButton");
        _ui.WaitGone("BattleForcedDefeatPopup");
    }

    void Step() {
        const auto realPace =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(Time::kStep));
        std::this_thread::sleep_until(_lastFrame + (_isRealPace ? realPace : _side.frameTime));
        const auto start = std::chrono::steady_clock::now();
        // A frame that waited on something, a scene's load, says little of the pace.
        if (!_isRealPace)
            _framePace = (_framePace * 31 +
                          std::min<std::chrono::steady_clock::duration>(start - _lastFrame, 20 * _side.frameTime)) /
                         32;
        _lastFrame = start;
        _game.Step();
        Observe();
    }

    /// Notes each turn once the board has settled, and strikes the fault.
    void Observe() {
        if (Scenes::CurrentName() != "BattleScene") return;
        Listen();
        const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
        if (!scene || !scene->IsBooted() || scene->IsOver()) return;
        // A link of its own that went out paces the rest; one of the other's only until the player has been told.
        _isAwayForGood |= _side.isRealPaceOnceAway && Versus().IsConnectionOut();
        _isRealPace =
            _isAwayForGood || (_side.isRealPaceOnceAway && Versus().IsEnemyInterrupt() && _enemyLostFrames == 0);
        ObserveExchange();
        ObserveAwayTurn();
        // Pictures of the messages once they are in and their blinking words are back at full strength.
        constexpr int kShownFrames = 60;
        if (Versus().IsEnemyInterrupt() && !std::exchange(_isEnemyInterruptNoted, true)) {
            Write(fmt::format("enemy gone at {}", SteadyMs()));
        }
        if (scene->GetSystemMessage() == SystemMessage::kDisconnectEnemy) {
            if (_enemyLostFrames == 0) {
                Write(fmt::format("enemy lost at {} {}", SteadyMs(), Battle().IsMyTurn() ? "own turn" : "other turn"));
            }
            if (++_enemyLostFrames == kShownFrames) SnapSide("enemy-lost");
        }
        if (scene->GetSystemMessage() == SystemMessage::kDisconnectPlayer && ++_linkOutFrames == kShownFrames) {
            SnapSide("link-out");
        }
        const int turn = Battle().GetTurnCnt();
        const bool isSettled = !Events().IsEvent();
        // While the link is away, while a resumed battle loads and while it replays, the board is behind the other
        // side's: the turn is not compared.
        const bool isCatchingUp = Versus().IsConnectionOut() ||
                                  Battle().IsSceneState(BattleManager::SceneState::kResume) ||
                                  (_wasCatchingUp && scene->ResumeEventing());
        if (isCatchingUp) {
            _lastTurn = std::max(_lastTurn, turn);
            _wasCatchingUp = true;
        } else if (_wasCatchingUp && _side.start == OnlineSide::Start::kResume && isSettled &&
                   (!Battle().IsMyTurn() || scene->IsWaitingForMove())) {
            _wasCatchingUp = false;
            Write(fmt::format("resumed {}", DescribeOnlineBoard()));
        }
        if (turn > _lastTurn && isSettled && !Battle().IsSceneState(BattleManager::SceneState::kPreparation)) {
            _lastTurn = turn;
            Write(fmt::format("turn {} {}", turn, DescribeOnlineBoard()));
        }
        if (_isFaultDone || turn < _side.faultTurn) return;
        const bool isCut =
            _side.fault == OnlineSide::Fault::kCutLink || _side.fault == OnlineSide::Fault::kCutLinkAndRetire;
        if (isCut && Battle().IsMyTurn()) {
            _isFaultDone = true;
            _methodCntAtCut = Versus().GetSendMethodCnt();
            Write(fmt::format("cut {}", turn));
            if (const Ref<OnlineMultiClient> client = Versus().Client()) client->Sever();
        } else if (_side.fault == OnlineSide::Fault::kForgeWinAndRetire && Battle().IsMyTurn() &&
                   scene->IsWaitingForMove() && !Events().IsEvent()) {
            _isFaultDone = true;
            Write(fmt::format("forged {}", turn));
            // What a modified client sends: the report of a battle that is not over, then the retirement.
            HttpManager::Instance().Post("/battle/battle_end.php",
                                         {{"result", static_cast<int>(BattleResult::kWin)}, {"class_id", 1}},
                                         [](const Json&) { return true; });
            _isRetireDue = true;
        } else if (IsForgeryTime(*scene)) {
            _isFaultDone = true;
            Forge();
        } else if (_side.fault == OnlineSide::Fault::kKill && IsKillTime(*scene)) {
            Write(fmt::format("kill at {}", SteadyMs()));
            Write(fmt::format("killed {}", DescribeOnlineBoard()));
            // Nothing is closed or said goodbye to: the room learns of it from the dead socket.
            raise(SIGKILL);
        }
    }

    /// Notes when the opening exchange counts and ends, and the highest number that it shows; moves the device's clock
    /// once it counts.
    void ObserveExchange() {
        const bool isPreparing = Battle().IsSceneState(BattleManager::SceneState::kPreparation);
        if (_exchangeState == 0 && BattleDriver::IsExchanging()) {
            _exchangeState = 1;
            Write(fmt::format("exchange start at {}", SteadyMs()));
            if (_side.wallClockShift != 0) DeviceClock::ShiftWallClock(_side.wallClockShift);
        }
        if (_exchangeState != 1) return;
        constexpr char kCount[] = "PreparationMainUI/ChangeArea/Time/Value";
        if (UiDriver::Find(kCount)) {
            const std::string text = UiDriver::Text(kCount);
            if (const std::optional<int> number = TryParse<int>(text); number && *number > _exchangeHighest) {
                _exchangeHighest = *number;
                Write(fmt::format("exchange highest {}", *number));
            }
            if (!_hasSnappedCount && text == "30") {
                _hasSnappedCount = true;
                SnapSide("exchange-count");
            }
        }
        if (!isPreparing) {
            _exchangeState = 2;
            Write(fmt::format("exchange end at {}", SteadyMs()));
        }
    }

    /// Notes how long the other's turn ran here when it ended while the other was away.
    void ObserveAwayTurn() {
        if (!Battle().IsMyTurn() && Versus().IsEnemyInterrupt()) {
            _awayTurn = {Battle().GetTurnCnt(), Battle().GetThinkTime()};
            return;
        }
        if (Battle().IsMyTurn() && _awayTurn) {
            Write(fmt::format("away turn ended {} {:.2f}", _awayTurn->first, _awayTurn->second));
            _awayTurn.reset();
            _isAwayTurnEndToSnap = true;
        }
        // Once its own turn that follows is up.
        if (_isAwayTurnEndToSnap && BattleDriver::IsWaitingForMove()) {
            _isAwayTurnEndToSnap = false;
            SnapSide("away-turn-ended");
        }
    }

    /// In its own turn, once it has played something and waits for its next move; or in the other's turn, after the
    /// other has had time for a few moves.
    bool IsKillTime(const BattleSceneManager& scene) {
        if (!_side.isFaultInOtherTurn) {
            return Battle().IsMyTurn() && Versus().GetSendMethodCnt() > 0 && scene.IsWaitingForMove() &&
                   !Events().IsEvent();
        }
        constexpr int kOtherTurnFrames = 60;
        if (Battle().IsMyTurn() || !Battle().IsSceneState(BattleManager::SceneState::kReceive)) {
            _otherTurnFrames = 0;
            return false;
        }
        return ++_otherTurnFrames > kOtherTurnFrames;
    }

    /// A forged move goes once the other side's turn is surely under way there, after a move of the other's in it,
    /// or once this side's own turn has used its three cards and a fourth would fit.
    bool IsForgeryTime(const BattleSceneManager& scene) {
        switch (_side.fault) {
            case OnlineSide::Fault::kForgeTurnEndAndFallSilent:
            case OnlineSide::Fault::kForgeTurnAbort:
                return !Battle().IsMyTurn() && Battle().IsSceneState(BattleManager::SceneState::kReceive) &&
                       _heardMoveTurn == Battle().GetTurnCnt();
            case OnlineSide::Fault::kForgeFourthCard:
                return Battle().IsMyTurn() && scene.IsWaitingForMove() && !Events().IsEvent() &&
                       !Player(PlayerCamp::kMy).AvailableUseCardCnt() && FourthCard();
            default: return false;
        }
    }

    /// A card in hand that asks for no choice, and the place that it would go: a free slot of this side's own for a
    /// unit, none for the others.
    struct CardPlay {
        int handIndex;
        Ref<FieldCardController> card;
        int slot;
    };
    static std::optional<CardPlay> FourthCard() {
        int slot = -1;
        for (int index = Field::kFieldObjectMax - 1; index >= 0; --index) {
            if (Field::GetFieldControllerFromFieldIndex(index)->AvailableSummon()) slot = index;
        }
        const PlayerData& player = Player(PlayerCamp::kMy);
        for (int index = 0; index < std::ssize(player.GetHandList()); ++index) {
            const Ref<FieldCardController> card = player.GetHand(index);
            if (!card || card->IsSelectCard()) continue;
            if (!card->IsCharacter()) return CardPlay{index, card, -1};
            if (slot >= 0 && card->GetCharacterdata(player.IsCombo())->_summonableField == 0) {
                return CardPlay{index, card, slot};
            }
        }
        return std::nullopt;
    }

    /// Plays on until the room holds what the side sent.
    void FlushRoom() {
        const Ref<OnlineMultiClient> client = Versus().Client();
        if (!client) return;
        const auto isHeld = std::make_shared<bool>(false);
        client->Flush([isHeld] { *isHeld = true; });
        _ui.WaitUntil([isHeld] { return *isHeld; }, "the room to hold the forged move");
    }

    /// What a modified client sends where its own screens would never let it.
    void Forge() {
        Write(fmt::format("forged at {} {}", SteadyMs(), Battle().GetTurnCnt()));
        switch (_side.fault) {
            case OnlineSide::Fault::kForgeTurnEndAndFallSilent:
                Versus().SendTurnEnd(false);
                FlushRoom();
                SnapSide("forged");
                // Its game stops, with its link open: it never reports, and whoever waits for its word waits on.
                for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
            case OnlineSide::Fault::kForgeTurnAbort: Versus().SendTurnAbort(); break;
            case OnlineSide::Fault::kForgeFourthCard: {
                const CardPlay play = *FourthCard();
                if (play.card->IsCharacter()) {
                    Versus().SendSummonEvent(play.handIndex, play.card->GetCardId(), play.slot, -1, -1);
                } else {
                    Versus().SendSupportEvent(play.handIndex, play.card->GetCardId(), -1, false);
                }
                break;
            }
            default: break;
        }
    }

    const OnlineSide _side;
    LocalGame _game;
    UiDriver _ui;
    BattleDriver _driver;
    std::ofstream _report;
    std::chrono::steady_clock::time_point _lastFrame = std::chrono::steady_clock::now();
    /// How long a frame takes here, on average, when it is not held to a screen's pace.
    std::chrono::steady_clock::duration _framePace = _side.frameTime;
    int _lastTurn = 0;
    /// The turn of its own in which it last thought before a move.
    int _thoughtTurn = -1;
    int _otherTurnFrames = 0;
    bool _wasCatchingUp = false;
    bool _isFaultDone = false;
    int _methodCntAtCut = 0;
    bool _hasRetired = false;
    bool _isRetireDue = false;
    /// Frames since the message that the other's link is lost first showed, and frames that this side's own showed.
    bool _isRealPace = false;
    bool _isAwayForGood = false;
    bool _isEnemyInterruptNoted = false;
    bool _hasSnappedRetry = false;
    bool _hasSnappedCount = false;
    bool _isAwayTurnEndToSnap = false;
    int _exchangeHighest = 0;
    /// 0 before the opening exchange counts, 1 while it does, 2 after.
    int _exchangeState = 0;
    /// The time counted in the other's turn that runs now, while it is known to be away.
    std::optional<std::pair<int, float>> _awayTurn;
    int _enemyLostFrames = 0;
    int _linkOutFrames = 0;
    Ref<OnlineMultiClient> _heardClient;
    /// The turn of the last move of the other's, other than its turn end, that reached the client.
    int _heardMoveTurn = -1;
};

}  // namespace

OnlineReport OnlineReport::Read(const std::filesystem::path& folder) {
    OnlineReport report;
    std::ifstream in(folder / kReportName);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("turn ")) {
            const size_t space = line.find(' ', 5);
            report.turns[std::stoi(line.substr(5, space - 5))] = line.substr(space + 1);
        } else if (line.starts_with("cut ")) {
            report.isCut = true;
        } else if (line.starts_with("killed")) {
            report.isKilled = true;
            report.killedBoard = line.substr(std::min(line.size(), sizeof("killed")));
        } else if (line.starts_with("resumed ")) {
            report.resumedBoard = line.substr(8);
        } else if (line.starts_with("rank ")) {
            std::sscanf(line.c_str(), "rank %ld %ld", &report.rankId, &report.rankExp);
        } else if (line.starts_with("fault ")) {
            report.faults.push_back(line.substr(6));
        } else if (line == "forced defeat") {
            report.result = "lose";
        } else if (line.starts_with("result ")) {
            report.result = line.substr(7);
        } else if (line.starts_with("retired ")) {
            report.hasRetired = true;
            std::sscanf(line.c_str(), "retired %d %d", &report.retiredTurn, &report.retiredMethodCnt);
        } else if (line == "heard retire") {
            report.hasHeardRetire = true;
        } else if (line.starts_with("heard ")) {
            int turn = 0, methodCnt = 0;
            if (std::sscanf(line.c_str(), "heard %d %d", &turn, &methodCnt) == 2)
                report.heardMoves.emplace(turn, methodCnt);
        } else if (line == "back in the room") {
            report.isBackInRoom = true;
        } else if (line.starts_with("thinking ")) {
            report.thinkingTurn = std::stoi(line.substr(9));
        } else if (line.starts_with("kill at ")) {
            report.killMs = std::stoll(line.substr(8));
        } else if (line.starts_with("enemy lost at ")) {
            report.enemyLostMs = std::stoll(line.substr(14));
            report.isEnemyLostInOwnTurn = line.ends_with("own turn");
        } else if (line.starts_with("verdict at ")) {
            std::istringstream words(line.substr(11));
            words >> report.verdictMs >> report.verdictScene;
        } else if (line.starts_with("timed out at ")) {
            report.timeOutMs = std::stoll(line.substr(13));
        } else if (line == "home") {
            report.isHome = true;
        } else if (line.starts_with("forged at ")) {
            report.forgedMs = std::stoll(line.substr(10));
        } else if (line.starts_with("refused at ")) {
            report.refusedMs = std::stoll(line.substr(11));
        } else if (line.starts_with("verdict text ")) {
            report.verdictText = line.substr(13);
        } else if (line == "battle") {
            // A side that plays again reports the last battle.
            report = OnlineReport{.faults = std::move(report.faults)};
        } else if (line == "heard turn abort") {
            report.hasHeardTurnAbort = true;
        } else if (line.starts_with("exchange start at ")) {
            report.exchangeStartMs = std::stoll(line.substr(18));
        } else if (line.starts_with("exchange end at ")) {
            report.exchangeEndMs = std::stoll(line.substr(16));
        } else if (line.starts_with("exchange highest ")) {
            report.exchangeHighest = std::stoi(line.substr(17));
        } else if (line.starts_with("frozen at ")) {
            report.frozenMs = std::stoll(line.substr(10));
        } else if (line.starts_with("away turn ended ")) {
            int turn = 0;
            float think = 0;
            if (std::sscanf(line.c_str(), "away turn ended %d %f", &turn, &think) == 2)
                report.awayTurnEnds[turn] = think;
        }
    }
    return report;
}

namespace {

void WriteSide(const ServerProfile& profile, const OnlineSide& side) {
    profile.Save((side.folder / kProfileName).string());
    const Json description = {{"identity", side.identity},
                              {"kind", static_cast<int>(side.kind)},
                              {"seed", side.seed},
                              {"start", static_cast<int>(side.start)},
                              {"fault", static_cast<int>(side.fault)},
                              {"fault_turn", side.faultTurn},
                              {"is_fault_in_other_turn", side.isFaultInOtherTurn},
                              {"frame_ms", side.frameTime.count()},
                              {"real_pace_once_away", side.isRealPaceOnceAway},
                              {"is_time_out_expected", side.isTimeOutExpected},
                              {"think_frames", side.thinkFrames},
                              {"thinking_each_move", side.isThinkingEachMove},
                              {"meeting", side.meeting.string()},
                              {"start_after", side.startAfter},
                              {"battles", side.battles},
                              {"wall_clock_shift", side.wallClockShift},
                              {"exchange_left_to_count", side.isExchangeLeftToCount},
                              {"stall_frames", side.stallFrames}};
    std::ofstream(side.folder / kSideName) << DumpJson(description);
}

OnlineSide ReadSide(const std::filesystem::path& folder) {
    std::ifstream file(folder / kSideName);
    const Json description = Json::parse(file);
    return {.identity = description.at("identity"),
            .kind = static_cast<BattleKind>(description.at("kind").get<int>()),
            .seed = description.at("seed").get<int32_t>(),
            .folder = folder,
            .start = static_cast<OnlineSide::Start>(description.at("start").get<int>()),
            .fault = static_cast<OnlineSide::Fault>(description.at("fault").get<int>()),
            .faultTurn = description.at("fault_turn").get<int>(),
            .isFaultInOtherTurn = description.at("is_fault_in_other_turn").get<bool>(),
            .frameTime = std::chrono::milliseconds(description.at("frame_ms").get<int64_t>()),
            .isRealPaceOnceAway = description.at("real_pace_once_away").get<bool>(),
            .isTimeOutExpected = description.at("is_time_out_expected").get<bool>(),
            .thinkFrames = description.at("think_frames").get<int>(),
            .isThinkingEachMove = description.at("thinking_each_move").get<bool>(),
            .meeting = description.at("meeting").get<std::string>(),
            .startAfter = description.at("start_after").get<std::string>(),
            .battles = description.at("battles").get<int>(),
            .wallClockShift = description.at("wall_clock_shift").get<int64_t>(),
            .isExchangeLeftToCount = description.at("exchange_left_to_count").get<bool>(),
            .stallFrames = description.at("stall_frames").get<int>()};
}

/// A test program plays its side before any test runs.
class OnlineSideEnvironment : public testing::Environment {
public:
    void SetUp() override { PlayOnlineSideIfAsked(); }
};

[[maybe_unused]] testing::Environment* const kOnlineSideEnvironment =
    testing::AddGlobalTestEnvironment(new OnlineSideEnvironment);

}  // namespace

pid_t SpawnOnlineSide(const ServerProfile& profile, const OnlineSide& side) {
    std::filesystem::create_directories(side.folder);
    WriteSide(profile, side);
    return SpawnProgram({ThisProgram().string()},
                        {{kSideVariable, side.folder.string()}, {kParentVariable, std::to_string(getpid())}});
}

void PlayOnlineSideIfAsked() {
    const char* folder = std::getenv(kSideVariable);
    if (folder == nullptr) return;
    // A test that failed or was stopped leaves no player behind, one that would keep its output open and wait on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (const char* parent = std::getenv(kParentVariable); parent && std::to_string(getppid()) != parent) std::_Exit(1);
    int code = 0;
    {
        SidePlayer player(ServerProfile::Load((std::filesystem::path(folder) / kProfileName).string()),
                          ReadSide(folder));
        try {
            player.Play();
        } catch (const std::exception& error) {
            std::string buttons;
            for (const UiDriver::Touchable& button : UiDriver::Buttons()) buttons += " " + button.path;
            player.Write(fmt::format("fault stopped: {}; buttons:{}", error.what(), buttons));
            UiDriver::Shot("/tmp/online-net-stopped-" + std::to_string(getpid()) + ".png");
            code = 1;
        }
        player.Quit();
        for (const std::string& error : Log::TakeErrors()) player.Write("fault " + error);
    }
    // The program that plays the side runs no test of its own: it ends here, with what it left checked for leaks.
    std::fflush(nullptr);
    std::exit(code);
}

bool AwaitOnlineSide(pid_t process) {
    int status = 0;
    waitpid(process, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace veltrune
