#include <gtest/gtest.h>

#include <chrono>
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
              std::this_thread::sleep_for(std::chrono::milliseconds(2));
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

    InstallVeteran();
    Start("");
    DataManager::Instance().RegistConfRequest();
    FinishRequests();
    MakeFriends(_ownIds[0], DataManager::Instance().GetOwnId());
    Scenes::Load("HomeScene");
    WaitScene("HomeScene");
    WaitIdle();

    // Come once the battle is under way.
    constexpr int kJoinTurn = 2;
    WaitUntil([&] { return Time::FrameCount() % 30 != 0 ? false : TurnOf(host) >= kJoinTurn; },
              "the players' second turn", 60'000);
    Tap("MultiButton");
    Tap("VersusUI/PrivateButton");
    WaitObject("PrivateBattleFriendTableCell0/WatchButton");
    WaitIdle();
    Snap("watch_room_list");
    Tap("PrivateBattleFriendTableCell0/WatchButton");
    WaitUntil([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle", 6000);
    EXPECT_EQ(Versus().GetUserOwnId(), _ownIds[0]) << "the watcher sees the battle from the host's side";
    WaitUntil(
        [] {
            if (Scenes::CurrentName() != "BattleScene") {
                throw DriveError("the watcher left the battle for " + Scenes::CurrentName());
            }
            const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
            return scene && scene->IsBooted() && !Versus().IsCatchingUp();
        },
        "catching up", 30'000);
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

}  // namespace
}  // namespace veltrune
