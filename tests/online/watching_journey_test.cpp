#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_turn_end_popup.h"
#include "data/data_manager.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "online/versus_manager.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "support/battle_bot.h"
#include "support/battle_driver.h"
#include "support/game_test.h"
#include "support/online_player.h"
#include "support/temp_folder.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

using namespace shorthands;

/// Two players, each a process of its own, meet in a private room that admits watchers; this test is the watcher.
/// The players' bots think no time at all, so the watcher's frames run faster than theirs: it must replay what they
/// played before it came, and keep up with them afterwards.
class WatchingJourneyTest : public GameTest, public UiDriver {
protected:
    WatchingJourneyTest()
        : UiDriver([this] {
              Step();
              std::this_thread::sleep_for(_pause);
              Observe();
          }) {}

    OnlineSide NewSide(const std::string& name, OnlineSide::Start start, int32_t seed) {
        const server::Identity identity =
            Server().With([&](server::Context& context) { return CreateVeteran(context, name); });
        _ownIds.push_back(identity.ownId);
        return {.identity = identity.ToJson(),
                .kind = BattleKind::kFriend,
                .seed = seed,
                .folder = _folder.Path() / name,
                .start = start,
                .frameTime = std::chrono::milliseconds(8),
                .meeting = _folder.Path() / "meeting"};
    }

    void MakeFriends(uint32_t a, uint32_t b) {
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}, a};
            server::Player(call).Set(server::kUserFriend, b, {{"accept_flg", FriendAcceptFlg::kOk}});
            server::Player(call, b).Set(server::kUserFriend, a, {{"accept_flg", FriendAcceptFlg::kOk}});
            return 0;
        });
    }

    /// The highest turn that a player's process has noted.
    static int TurnOf(const OnlineSide& side) {
        const OnlineReport report = OnlineReport::Read(side.folder);
        return report.turns.empty() ? 0 : report.turns.rbegin()->first;
    }

    /// Notes each turn once the watcher has caught up and the board has settled, as the players do.
    void Observe() {
        if (Scenes::CurrentName() != "BattleScene") return;
        const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
        if (!scene || !scene->IsBooted() || scene->IsOver()) return;
        const int turn = Battle().GetTurnCnt();
        if (Versus().IsCatchingUp()) {
            _replayedTurn = std::max(_replayedTurn, turn);
            _lastTurn = turn;
            return;
        }
        if (turn > _lastTurn && !Events().IsEvent() &&
            !Battle().IsSceneState(BattleManager::SceneState::kPreparation)) {
            _lastTurn = turn;
            _turns[turn] = DescribeOnlineBoard();
        }
    }

    /// The friend's row in the list of rooms, once it shows.
    std::string RoomRowOf(const std::string& hostName) {
        std::string row;
        WaitUntil(
            [&] {
                for (int index = 0; index < static_cast<int>(_ownIds.size()); ++index) {
                    const std::string path = fmt::format("PrivateBattleFriendTableCell{}", index);
                    if (Find(path + "/Name") && Text(path + "/Name") == hostName) row = path;
                }
                return !row.empty();
            },
            "the room of " + hostName);
        WaitIdle();
        return row;
    }

    /// From the home screen, whichever page it shows.
    void OpenRoomList() {
        for (int tries = 0; !CanTap("VersusUI/PrivateButton"); ++tries) {
            if (tries == 5) throw DriveError("the versus page does not open");
            if (CanTap("MultiButton")) Tap("MultiButton");
            Frames(30);
        }
        Tap("VersusUI/PrivateButton");
        WaitObject("HomeScenePrivateBattlePopup");
        WaitIdle();
    }

    /// Signs in as a veteran who is a friend of these sides, and goes to the home screen.
    void SignInAsFriendOf(const std::vector<uint32_t>& friends) {
        InstallVeteran();
        Start("");
        DataManager::Instance().RegistConfRequest();
        FinishRequests();
        for (const uint32_t other : friends) MakeFriends(other, DataManager::Instance().GetOwnId());
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
        WaitIdle();
    }

    /// Leaving the battle before the condition holds is a fault.
    void WaitInBattle(const std::function<bool()>& condition, std::string_view what, int frameLimit) {
        WaitUntil(
            [&] {
                if (Scenes::CurrentName() != "BattleScene") {
                    throw DriveError("the watcher left the battle for " + Scenes::CurrentName());
                }
                return condition();
            },
            what, frameLimit);
    }

    void WaitCaughtUp() {
        WaitInBattle(
            [] {
                const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
                return scene && scene->IsBooted() && !Versus().IsCatchingUp();
            },
            "catching up", 30'000);
    }

    /// A host and a guest in a private room, with the watcher in it before the guest joins, so that it watches the
    /// battle from its start.
    struct LiveWatch {
        OnlineSide host;
        OnlineSide guest;
        pid_t hostProcess = 0;
        pid_t guestProcess = 0;
    };

    LiveWatch WatchFromTheStart(int32_t hostSeed, int32_t guestSeed) {
        LiveWatch watch{.host = NewSide("ホスト", OnlineSide::Start::kPrivateHost, hostSeed),
                        .guest = NewSide("ゲスト", OnlineSide::Start::kPrivateGuest, guestSeed)};
        watch.guest.startAfter = "watcher in";
        MakeFriends(_ownIds[0], _ownIds[1]);
        watch.hostProcess = SpawnOnlineSide(Server().Profile(), watch.host);
        watch.guestProcess = SpawnOnlineSide(Server().Profile(), watch.guest);

        SignInAsFriendOf({_ownIds[0]});
        WaitUntilInRealTime([&] { return std::filesystem::exists(watch.host.meeting / "host room"); },
                            "the host's room", 120);
        OpenRoomList();
        Tap(RoomRowOf("ホスト") + "/WatchButton");
        WaitScene("PrivateBattleScene");
        WaitIdle();
        EXPECT_TRUE(Versus().IsWatcher());
        std::ofstream(watch.host.meeting / watch.guest.startAfter) << "1";
        return watch;
    }

    /// Watches to the end, and checks that the watcher ended where the host did, with its result and its boards. The
    /// turns whose boards were compared.
    std::vector<int> WatchToTheEnd(const LiveWatch& watch) {
        WaitInBattle(BattleDriver::IsOver, "the end of the battle", 60'000);
        const BattleResult seen = BattleSceneManager::Current()->GetResultState();
        const int lastTurn = Battle().GetTurnCnt();
        EXPECT_TRUE(AwaitOnlineSide(watch.hostProcess));
        EXPECT_TRUE(AwaitOnlineSide(watch.guestProcess));

        const OnlineReport a = OnlineReport::Read(watch.host.folder), b = OnlineReport::Read(watch.guest.folder);
        EXPECT_THAT(a.faults, testing::IsEmpty());
        EXPECT_THAT(b.faults, testing::IsEmpty());
        if (a.turns.empty()) {
            ADD_FAILURE() << "the host noted no turn";
            return {};
        }
        EXPECT_EQ(lastTurn, a.turns.rbegin()->first) << "the watcher played the battle to the turn in which it ended";
        EXPECT_EQ(ResultText(seen), a.result) << "the watcher saw the host's result";
        std::vector<int> compared;
        for (const auto& [turn, board] : _turns) {
            if (!a.turns.contains(turn)) continue;
            EXPECT_EQ(board, a.turns.at(turn)) << "turn " << turn;
            compared.push_back(turn);
        }
        return compared;
    }

    static std::string ResultText(BattleResult result) {
        return result == BattleResult::kWin ? "win" : result == BattleResult::kLose ? "lose" : "draw";
    }

    /// Between frames.
    std::chrono::milliseconds _pause{2};
    TempFolder _folder{};
    std::vector<uint32_t> _ownIds;
    std::map<int, std::string> _turns;
    int _replayedTurn = 0;
    int _lastTurn = 0;
};

TEST_F(WatchingJourneyTest, ALateWatcherCatchesUpMayLookButNotPlayAndSeesTheEnd) {
    const OnlineSide host = NewSide("ホスト", OnlineSide::Start::kPrivateHost, 51);
    const OnlineSide guest = NewSide("ゲスト", OnlineSide::Start::kPrivateGuest, 52);
    MakeFriends(_ownIds[0], _ownIds[1]);
    const pid_t first = SpawnOnlineSide(Server().Profile(), host);
    const pid_t second = SpawnOnlineSide(Server().Profile(), guest);

    SignInAsFriendOf({_ownIds[0]});

    // Come once the battle is under way.
    constexpr int kJoinTurn = 2;
    WaitUntil([&] { return Time::FrameCount() % 30 != 0 ? false : TurnOf(host) >= kJoinTurn; },
              "the players' third turn", 60'000);
    Tap("MultiButton");
    Tap("VersusUI/PrivateButton");
    WaitObject("PrivateBattleFriendTableCell0/WatchButton");
    WaitIdle();
    Snap("watch_room_list");
    Tap("PrivateBattleFriendTableCell0/WatchButton");
    WaitUntil([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle", 6000);
    EXPECT_EQ(Versus().GetUserOwnId(), _ownIds[0]) << "the watcher sees the battle from the host's side";
    WaitCaughtUp();
    EXPECT_GE(_replayedTurn, kJoinTurn) << "the turns before the watcher came were played again";
    Snap("watch_caught_up");

    // Looking is allowed: a tap on a unit enlarges it. Playing is not: the turn button, a drag and an attack do
    // nothing here, and would part this board from the players' if they did.
    WaitUntil(
        [] {
            return Battle().IsMyTurn() && !Events().IsEvent() &&
                   !Side(kMy).SelectFieldControllersWhereSummoned().empty();
        },
        "a unit of the host's in its turn", 60'000);
    // The watched player's playable cards glow as they do for that player; the turn button is only a sign.
    Frames(10);
    Snap("watch_host_turn");
    BattleDriver battle(*this);
    const int unitSlot = Side(kMy).SelectFieldControllersWhereSummoned().front()->GetFieldIndex();
    TapAt(BattleDriver::TouchPoint(Battle3DUI::GetInstance()->GetTurnEndButton()->GetPosition()));
    Frames(20);
    EXPECT_FALSE(BattleTurnEndPopup::IsOpened());
    // The host plays on meanwhile, so its hand may change under the drag: try again on another card.
    for (int attempt = 0; attempt < 5 && !Player(kMy).GetHandList().empty(); ++attempt) {
        try {
            battle.PlayCard(0);
            break;
        } catch (const DriveError&) {
            Frames(10);
        }
    }
    const auto enemies = Side(kEnemy).SelectFieldControllersWhereSummoned();
    if (!enemies.empty()) battle.Attack(unitSlot, enemies.front()->GetFieldIndex());
    Frames(20);
    battle.TapSlot(unitSlot);
    WaitObject("CardDetail");
    Frames(15);
    Snap("watch_card_detail");
    battle.TapBesideBoard();
    WaitGone("CardDetail");

    WaitUntil(BattleDriver::IsOver, "the end of the battle", 60'000);
    const BattleResult seen = BattleSceneManager::Current()->GetResultState();
    WaitUntil([] { return Scenes::CurrentName() != "BattleScene"; }, "the way out of the result", 6000);
    ASSERT_TRUE(AwaitOnlineSide(first));
    ASSERT_TRUE(AwaitOnlineSide(second));

    const OnlineReport a = OnlineReport::Read(host.folder), b = OnlineReport::Read(guest.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    EXPECT_THAT(b.faults, testing::IsEmpty());
    EXPECT_EQ(seen, a.result == "win"    ? BattleResult::kWin
                    : a.result == "lose" ? BattleResult::kLose
                                         : BattleResult::kDraw)
        << "the watcher saw the host's result";
    int compared = 0;
    for (const auto& [turn, board] : _turns) {
        if (a.turns.contains(turn)) EXPECT_EQ(board, a.turns.at(turn)) << "turn " << turn;
        if (b.turns.contains(turn)) EXPECT_EQ(board, b.turns.at(turn)) << "turn " << turn;
        compared += a.turns.contains(turn) && b.turns.contains(turn);
    }
    EXPECT_GT(compared, 0) << "the watcher saw a turn start live";
    // After a private battle both players meet in their room again.
    EXPECT_TRUE(a.isBackInRoom);
    EXPECT_TRUE(b.isBackInRoom);
}

/// After watching a while, the watcher leaves the battle from its menu and enters another friend's room as that
/// friend's guest: there it is a player like any other, whose moves reach its opponent, and both see the same end.
TEST_F(WatchingJourneyTest, AWatcherLeavesTheBattleAndPlaysInAnotherRoomAsTheGuest) {
    const OnlineSide host = NewSide("ホスト", OnlineSide::Start::kPrivateHost, 61);
    const OnlineSide guest = NewSide("ゲスト", OnlineSide::Start::kPrivateGuest, 62);
    OnlineSide rival = NewSide("ライバル", OnlineSide::Start::kPrivateHost, 63);
    rival.meeting = _folder.Path() / "rival meeting";
    rival.startAfter = "watcher gone";
    MakeFriends(_ownIds[0], _ownIds[1]);
    const pid_t first = SpawnOnlineSide(Server().Profile(), host);
    const pid_t second = SpawnOnlineSide(Server().Profile(), guest);
    const pid_t third = SpawnOnlineSide(Server().Profile(), rival);

    SignInAsFriendOf({_ownIds[0], _ownIds[2]});
    const uint32_t me = DataManager::Instance().GetOwnId();

    constexpr int kJoinTurn = 2;
    WaitUntil([&] { return Time::FrameCount() % 30 != 0 ? false : TurnOf(host) >= kJoinTurn; },
              "the players' third turn", 60'000);
    OpenRoomList();
    Tap(RoomRowOf("ホスト") + "/WatchButton");
    WaitUntil([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle", 6000);
    WaitCaughtUp();
    EXPECT_TRUE(Versus().IsWatcher());

    // Leaving by the menu, as a player retires.
    Tap("MainUI/OptionButton");
    Tap("Option/RetireButton");
    WaitText("観戦を終了して退室しますか？");
    Frames(15);
    Snap("watch_leave_check");
    Tap("Retire/YesButton");
    WaitScene("HomeScene");
    WaitIdle();
    _turns.clear();
    _lastTurn = 0;

    // The rival makes its room now, so that it does not wait for its guest through the watch.
    std::filesystem::create_directories(rival.meeting);
    std::ofstream(rival.meeting / rival.startAfter) << "1";
    WaitUntilInRealTime([&] { return std::filesystem::exists(rival.meeting / "host room"); }, "the rival's room", 120);
    OpenRoomList();
    Tap(RoomRowOf("ライバル") + "/EnterButton");
    WaitScene("PrivateBattleScene");
    WaitIdle();
    EXPECT_FALSE(Versus().IsWatcher()) << "a guest keeps nothing of the watch";
    EXPECT_EQ(Text("ClientFrame/PlayerName"), "ライバル");
    Tap("HostFrame/DeckView/DeckButton");
    WaitObject("DeckSelectUI/DeckTable/TableView");
    WaitIdle();
    Tap("DeckMainDeckSelectTableCell0");
    WaitObject("PrivateBattleDeckSelectPopup");
    Tap("PrivateBattleDeckSelectPopup/Popup/OKButton");
    WaitGone("PrivateBattleDeckSelectPopup");
    WaitIdle();
    Tap("MainUI/PreparationButton");
    Snap("guest_ready_after_watching");
    WaitUntilInRealTime([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle as a player", 60);
    EXPECT_TRUE(Versus().IsPlayableUser());
    EXPECT_EQ(Versus().GetUserOwnId(), me);
    EXPECT_EQ(Versus().GetEnemyOwnId(), _ownIds[2]);

    BattleDriver battle(*this);
    BattleBot bot(battle, 64);
    while (bot.Move()) {
    }
    const BattleResult played = BattleSceneManager::Current()->GetResultState();
    // The search for the room made anew waits in game seconds, and the rival makes it in real ones: from here on the
    // frames come at a real screen's pace.
    _pause = std::chrono::milliseconds(1000 / Time::kFrameRate);
    // The result of a private battle leads back to the room, which the rival makes again for its guest.
    for (int taps = 0; Scenes::CurrentName() != "PrivateBattleScene"; ++taps) {
        if (taps > 400) throw DriveError("the result did not go back to the room");
        if (CanTap("ResultRewardUI/CloseButton")) Tap("ResultRewardUI/CloseButton");
        TapAt({-690, 900});
        Frames(10);
    }
    WaitIdle();
    WaitUntil([] { return !Text("ClientFrame/PlayerName").empty(); }, "the rival in the room", 20'000);
    EXPECT_FALSE(Versus().IsWatcher());
    std::ofstream(rival.meeting / "guest back") << "1";

    ASSERT_TRUE(AwaitOnlineSide(first));
    ASSERT_TRUE(AwaitOnlineSide(second));
    ASSERT_TRUE(AwaitOnlineSide(third));
    const OnlineReport a = OnlineReport::Read(host.folder), b = OnlineReport::Read(guest.folder),
                       c = OnlineReport::Read(rival.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    EXPECT_THAT(b.faults, testing::IsEmpty());
    EXPECT_THAT(c.faults, testing::IsEmpty());
    EXPECT_TRUE(a.isBackInRoom && b.isBackInRoom) << "the watched battle went on to its end without the watcher";

    const std::map<BattleResult, std::string> opposite = {
        {BattleResult::kWin, "lose"}, {BattleResult::kLose, "win"}, {BattleResult::kDraw, "draw"}};
    EXPECT_EQ(c.result, opposite.at(played)) << "the guest's " << ResultText(played) << " against the rival's";
    EXPECT_TRUE(c.isBackInRoom);
    EXPECT_THAT(c.heardMoves, testing::Not(testing::IsEmpty())) << "the guest's moves reached the rival";
    int compared = 0;
    for (const auto& [turn, board] : _turns) {
        if (c.turns.contains(turn)) EXPECT_EQ(board, c.turns.at(turn)) << "turn " << turn;
        compared += c.turns.contains(turn);
    }
    EXPECT_GT(compared, 0);
}

/// A watcher that is in the room before the battle takes it live. Its frames come slower here than the players', and
/// then one frame lasts until the players are done: it is far behind them. Each move must still wait for its own
/// turn, and the players leaving at the end must not decide the battle before the watcher has played their last moves.
TEST_F(WatchingJourneyTest, AWatcherFromTheStartFallsFarBehindYetSeesEveryTurnAndTheEnd) {
    const LiveWatch watch = WatchFromTheStart(71, 72);
    ASSERT_TRUE(Versus().IsWatcher());

    _pause = std::chrono::milliseconds(16);
    WaitUntilInRealTime([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle", 120);
    constexpr int kStallTurn = 1;
    WaitInBattle([] { return BattleDriver::IsOver() || Battle().GetTurnCnt() >= kStallTurn; }, "the stalling turn",
                 30'000);
    const auto stallEnd = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (OnlineReport::Read(watch.host.folder).result.empty() && std::chrono::steady_clock::now() < stallEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    _pause = std::chrono::milliseconds(2);
    const std::vector<int> compared = WatchToTheEnd(watch);
    EXPECT_GT(std::ranges::count_if(compared, [](int turn) { return turn > kStallTurn; }), 0)
        << "the watcher saw turns after it fell behind";
}

/// A watcher's link falls silent in the middle of the battle, as a mobile one does. It finds its way back into the
/// room, which hands it again what it missed, and plays on from where it stopped to the players' end.
TEST_F(WatchingJourneyTest, AWatcherWhoseLinkFallsSilentComesBackAndPlaysOnToTheEnd) {
    const LiveWatch watch = WatchFromTheStart(81, 82);
    ASSERT_TRUE(Versus().IsWatcher());

    WaitUntilInRealTime([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle", 120);
    constexpr int kCutTurn = 3;
    WaitInBattle([] { return BattleDriver::IsOver() || Battle().GetTurnCnt() >= kCutTurn; }, "the turn of the cut",
                 30'000);
    ASSERT_FALSE(BattleDriver::IsOver());
    Versus().Client()->Sever();
    WaitInBattle([] { return Versus().Client() && Versus().Client()->IsConnectionOut(); }, "the silence to be noticed",
                 30'000);
    WaitInBattle([] { return !Versus().Client()->IsConnectionOut(); }, "the way back into the room", 30'000);
    Frames(30);
    Snap("watch_back_after_silence");
    const std::vector<int> compared = WatchToTheEnd(watch);
    EXPECT_GT(std::ranges::count_if(compared, [](int turn) { return turn > kCutTurn; }), 0)
        << "the watcher saw turns after its link came back";
}

}  // namespace
}  // namespace veltrune
