/*
 * Plays one private room through two real clients against the same server: the host in the test's
 * own process, the guest in a spawned process running a second, normally disabled test. The host's
 * fixture creates the guest's account and the friendship, writes what the guest needs into a
 * folder and starts it. From there the two scripts meet through marker files, and through what
 * each client shows of the other. The order of taps and signals in one test therefore depends on
 * the other, so a step changed on one side usually needs its counterpart changed too.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "online/paced_journey.h"
#include "online/presence/socket_io_service.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "support/spawn_program.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

/// False while the object is hidden, as it is while a page slides.
bool Shows(std::string_view path, std::string_view text) {
    // Find comes first, so the text is read only from an object that is there; a wait built on
    // this simply tries again until the object is back.
    return UiDriver::Find(path) && UiDriver::Text(path) == text;
}

// Must match the suite and test name of the guest's TEST_F below, since it becomes the child's
// --gtest_filter. The DISABLED_ prefix keeps the guest out of ordinary runs, where no host would
// be waiting for it.
constexpr char kGuestTest[] = "PrivateRoomGuest.DISABLED_PlaysTheGuest";
constexpr char kPassword[] = "abc123";

/// Steps that one side waits for the other to have reached, as files in a folder that both see.
class Rendezvous {
public:
    // An existing folder is no error for create_directories, so it does not matter which of the
    // two processes gets here first.
    explicit Rendezvous(fs::path folder) : _folder(std::move(folder)) { fs::create_directories(_folder); }

    // Only the file's existence counts; the "1" is never read. Nothing removes a marker, so a side
    // that arrives late passes at once, and a name can stand for only one moment in a run.
    void Signal(const std::string& name) const { std::ofstream(_folder / name) << "1"; }
    bool Has(const std::string& name) const { return fs::exists(_folder / name); }
    const fs::path& Folder() const { return _folder; }

private:
    fs::path _folder;
};

/// The host's side, in this process; the guest plays in a process of its own.
class PrivateRoomJourneyTest : public PacedJourneyTest {
protected:
    void SetUp() override {
        PacedJourneyTest::SetUp();
        GoHome();
        _guest = Server().With([](server::Context& server) { return server::CreateVeteran(server, "ゲスト"); });
        const uint32_t me = DataManager::Instance().GetOwnId();
        Server().With([&](server::Context& server) {
            // The call acts for the host, so the first Set writes the host's record of the guest
            // and the second the guest's record of the host. Both are needed: the guest finds the
            // room in its friend table, and the host picks the guest from its invite list.
            server::Call call{server, server.db, server.Now(), {}, me};
            server::Player(call).Set(server::kUserFriend, _guest.ownId, {{"accept_flg", FriendAcceptFlg::kOk}});
            server::Player(call, _guest.ownId).Set(server::kUserFriend, me, {{"accept_flg", FriendAcceptFlg::kOk}});
            return 0;
        });
    }

    void TearDown() override {
        // Still set only if the test stopped before ExpectGuestPassed reaped the child. The check
        // also matters because kill with 0 would signal this process's own group. Waiting after
        // the signal leaves no zombie, and the guest is gone before the base class tears down.
        if (_child > 0) {
            kill(_child, SIGTERM);
            waitpid(_child, nullptr, 0);
        }
        PacedJourneyTest::TearDown();
    }

    /// Starts the guest's client in another process, against this test's server.
    void StartGuest() {
        // The guest's constructor and SignIn read these files, so both are written before the
        // spawn. The steps folder lies inside the same one, so the host's "room" signal is the
        // file Guest/steps/room.
        const fs::path folder = DataFolder() / "Guest";
        fs::create_directories(folder);
        Server().Profile().Save((folder / "profile.json").string());
        std::ofstream(folder / "identity.json") << DumpJson(_guest.ToJson());
        _child = SpawnProgram(
            {ThisProgram().string(), std::string("--gtest_filter=") + kGuestTest, "--gtest_also_run_disabled_tests"},
            {{"VELTRUNE_GUEST_FOLDER", folder.string()}});
        // Signal and AwaitGuest go through this optional, so StartGuest has to run before either
        // is used.
        _rendezvous.emplace(folder / "steps");
    }

    void AwaitGuest(const std::string& step) {
        // The guest's TearDown writes "failed", which ends this wait at once instead of letting it
        // run to its limit.
        WaitUntil([&] { return _rendezvous->Has(step) || _rendezvous->Has("failed"); }, step);
        ASSERT_FALSE(_rendezvous->Has("failed")) << "the guest failed before " << step;
    }

    /// The guest's process has ended well.
    void ExpectGuestPassed() {
        int status = 0;
        ASSERT_EQ(waitpid(_child, &status, 0), _child);
        // Cleared once the child is reaped, so that TearDown does not signal a process id that the
        // system may have given to another process.
        _child = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the guest's process failed";
    }

    server::Identity _guest;
    pid_t _child = 0;
    std::optional<Rendezvous> _rendezvous;
};

TEST_F(PrivateRoomJourneyTest, AGuestFindsTheLockedRoomChatsReadiesIsKickedInvitedWatchesAndRejoins) {
    StartGuest();
    Tap("MultiButton");
    Tap("VersusUI/PrivateButton");
    WaitObject("HomeScenePrivateBattlePopup");
    Tap("Popup/Tabs/RoomCreate");
    WaitIdle();
    Tap("Values/RoomCreate/PasswordIcon");
    Fill("Values/RoomCreate/InputField", kPassword);
    Tap("Values/RoomCreate/CreateButton");
    WaitScene("PrivateBattleScene");
    WaitIdle();
    // The guest opens the friend list only after this signal, so the room is already there to be
    // listed.
    _rendezvous->Signal("room");

    // The guest fails the password once, then enters.
    WaitUntil([] { return Shows("ClientFrame/PlayerName", "ゲスト"); }, "the guest's name");
    EXPECT_TRUE(Find("ClientFrame/KickButton"));
    WaitUntil([] { return Shows("ClientFrame/MessageFrame/Message", "よろしくお願いします。"); }, "the phrase");
    WaitUntil([] { return Shows("ClientFrame/DeckView/Label", "準備完了"); }, "the guest ready");
    Snap("private_room_guest_ready");

    Tap("ClientFrame/KickButton");
    WaitText("対戦相手をこのルームから\n追い出します。\nよろしいですか？");
    TapText("追い出す");
    AwaitGuest("kicked");
    WaitUntil([] { return Find("ClientFrame/InviteButton") != nullptr; }, "the empty panel");

    // The guest is back home: invite it again.
    AwaitGuest("home");
    // Inviting waits for "home" because the guest looks for the notification after it has settled
    // there.
    Tap("ClientFrame/InviteButton");
    WaitObject("PrivateBattleFriendInviteCell0");
    WaitIdle();
    Snap("private_room_friends");
    Tap("PrivateBattleFriendInviteCell0");
    WaitObject("PrivateBattleFriendInvitePopup");
    Tap("PrivateBattleFriendInvitePopup/Popup/OKButton");
    WaitText("ルームへの招待が完了しました。");
    TapText("閉じる");
    WaitIdle();
    EXPECT_EQ(Text("ClientFrame/InviteButton/Label"), "招待を取り消す");
    Snap("private_room_inviting");
    AwaitGuest("invited");

    // The guest watches first, then comes back as a player.
    WaitUntil([] { return Shows("ClientFrame/PlayerName", "ゲスト"); }, "the guest as a player again");
    // The name returns to the panel before the guest's scene has settled. Without this wait the
    // host could dissolve the room while the guest is still checking its ready button.
    AwaitGuest("rejoined");

    // The host leaves, and the room is gone.
    Tap("PrivateBattleMainUI/BackButton");
    TapText("退室");
    WaitText("ルームが解散されました。");
    TapText("閉じる");
    WaitScene("HomeScene");
    // Has to come before ExpectGuestPassed: the guest does not exit until it sees "dissolved", and
    // the host would otherwise block in waitpid forever.
    _rendezvous->Signal("dissolved");
    ExpectGuestPassed();
}

/// The guest, started by the test above in a process of its own.
class PrivateRoomGuest : public ErrorCheckedTest, public LocalGame, public UiDriver {
protected:
    // Needs VELTRUNE_GUEST_FOLDER, which StartGuest sets for the child. Its own Data folder keeps
    // the guest's local state apart from the host's.
    PrivateRoomGuest()
        : LocalGame(fs::path(std::getenv("VELTRUNE_GUEST_FOLDER")) / "Data",
                    ServerProfile::Load((fs::path(std::getenv("VELTRUNE_GUEST_FOLDER")) / "profile.json").string())),
          UiDriver([this] {
              Step();
              // Holds each step to about a frame of real time. Waits are limited in frames, and
              // without the sleep they could run out long before the host, in another process,
              // reaches its step.
              std::this_thread::sleep_for(std::chrono::milliseconds(1000 / Time::kFrameRate));
          }),
          _rendezvous(fs::path(std::getenv("VELTRUNE_GUEST_FOLDER")) / "steps") {}

    void TearDown() override {
        // Signalled before Quit, so the host learns of the failure without waiting for the
        // shutdown.
        if (HasFailure()) _rendezvous.Signal("failed");
        Quit();
    }

    void AwaitHost(const std::string& step) {
        // Has a longer limit of its own and watches for no failure marker: if the host's test ends
        // early, its TearDown terminates this process.
        WaitUntil([&] { return _rendezvous.Has(step); }, step, 6000);
    }

    /// Plays as the veteran that the host's test made.
    void SignIn() {
        std::ifstream file(fs::path(std::getenv("VELTRUNE_GUEST_FOLDER")) / "identity.json");
        const Json identity = Json::parse(file);
        // The first start only serves to put the identity and the finished tutorial in place; the
        // game is then quit and started again, so that the session that plays begins with them.
        Start("");
        DataManager::Instance().UpdateIdentity(identity);
        TutorialManager& tutorial = TutorialManager::Instance();
        tutorial.SetNowProgress(TutorialProgress::kAllClear);
        // Marks every value from 0 up to and including kShopLeaderSkin; a description numbered
        // after it would stay unmarked and could come up during the script.
        for (int help = 0; help <= static_cast<int>(TutorialDescription::kShopLeaderSkin); ++help) {
            tutorial.SetDescFlg(TutorialDescription{help});
        }
        Quit();
        Start("");
        DataManager::Instance().RegistConfRequest();
        FinishRequests();
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
        WaitIdle();
    }

    void OpenPrivatePopup() {
        Tap("MultiButton");
        Tap("VersusUI/PrivateButton");
        WaitObject("HomeScenePrivateBattlePopup");
        WaitIdle();
    }

    Rendezvous _rendezvous;
};

// The counterpart of the host's script. Each signal is given only after the guest has checked what
// the host's next action would change.
TEST_F(PrivateRoomGuest, DISABLED_PlaysTheGuest) {
    SignIn();
    AwaitHost("room");
    OpenPrivatePopup();
    WaitObject("PrivateBattleFriendTableCell0/EnterButton");
    Tap("PrivateBattleFriendTableCell0/EnterButton");
    // Differs from the real password only in its last three characters and has the same length, so
    // it is the server's check that refuses it, not a length rule.
    Fill("PasswordPopup/Popup/InputField", "abc999");
    Tap("PasswordPopup/Popup/OKButton");
    WaitText("パスワードが違います。");
    TapText("閉じる");
    WaitIdle();
    Tap("PrivateBattleFriendTableCell0/EnterButton");
    Fill("PasswordPopup/Popup/InputField", kPassword);
    Tap("PasswordPopup/Popup/OKButton");
    WaitScene("PrivateBattleScene");
    WaitIdle();
    // A guest sees itself on the first panel, under the other caption.
    EXPECT_EQ(Text("HostFrame/Sprite/Label"), "ゲスト");
    EXPECT_EQ(Text("ClientFrame/PlayerName"), "ベテラン");
    EXPECT_FALSE(Find("ClientFrame/KickButton"));

    Tap("HostFrame/MessageButton");
    WaitObject("PrivateBattleMessageSelectTableCell0");
    WaitIdle();
    Tap("PrivateBattleMessageSelectTableCell0");
    WaitUntil([] { return Shows("HostFrame/MessageFrame/Message", "よろしくお願いします。"); }, "the own phrase");
    WaitIdle();

    // A deck is chosen before the ready button is tapped. The host in turn waits for the ready
    // caption on the guest's panel before it kicks.
    Tap("HostFrame/DeckView/DeckButton");
    WaitObject("DeckSelectUI/DeckTable/TableView");
    WaitIdle();
    Snap("private_room_decks");
    Tap("DeckMainDeckSelectTableCell0");
    WaitObject("PrivateBattleDeckSelectPopup");
    Snap("private_room_deck_popup");
    Tap("PrivateBattleDeckSelectPopup/Popup/OKButton");
    WaitGone("PrivateBattleDeckSelectPopup");
    WaitIdle();
    Tap("MainUI/PreparationButton");
    WaitIdle();
    EXPECT_EQ(Text("MainUI/PreparationButton/Label"), "解除");
    Snap("private_room_as_guest");

    // Nothing the guest does brings this up; it is the host's kick arriving.
    WaitText("ルームから追い出されました。");
    _rendezvous.Signal("kicked");
    TapText("閉じる");
    WaitScene("HomeScene");
    WaitIdle();
    _rendezvous.Signal("home");

    // The invitation drops on whatever screen is open.
    WaitUntil([] { return Find("GameNotification") != nullptr; }, "the invitation");
    EXPECT_EQ(Text("GameNotification/Label"), "ベテランさんからルームへの招待が届きました。");
    Snap("private_invitation_notice");
    // Leaving the room led back to the versus page, while OpenPrivatePopup starts from the home
    // page's MultiButton.
    Tap("VersusUI/BackButton");
    WaitIdle();
    OpenPrivatePopup();
    WaitObject("PrivateBattleFriendTableCell0/EnterButton");
    EXPECT_EQ(Text("PrivateBattleFriendTableCell0/Title"), "ルーム招待中！");
    EXPECT_TRUE(Find("PrivateBattleFriendTableCell0/InviteIcon"));
    EXPECT_TRUE(Find("Popup/Tabs/Friend/Icon"));
    Snap("private_invite_marks");
    // Given only after the invitation's marks are checked, since the host holds still until then
    // and the invitation stands.
    _rendezvous.Signal("invited");

    // Watching: no buttons of a player. Leaving it and entering as a player leaves nothing of the watcher behind.
    Tap("PrivateBattleFriendTableCell0/WatchButton");
    Fill("PasswordPopup/Popup/InputField", kPassword);
    Tap("PasswordPopup/Popup/OKButton");
    WaitScene("PrivateBattleScene");
    WaitIdle();
    EXPECT_FALSE(Find("MainUI/PreparationButton"));
    EXPECT_FALSE(Find("HostFrame/MessageButton"));
    // A watcher sees the host on the host's own panel, whereas the guest as a player saw that name
    // on ClientFrame.
    EXPECT_EQ(Text("HostFrame/PlayerName"), "ベテラン");
    Snap("private_room_watcher");
    Tap("PrivateBattleMainUI/BackButton");
    WaitText("このルームを退室します。\nよろしいですか？");
    TapText("退室");
    WaitText("ルームを退室しました。");
    TapText("閉じる");
    WaitScene("HomeScene");
    WaitIdle();
    Tap("VersusUI/BackButton");
    WaitIdle();
    OpenPrivatePopup();
    WaitObject("PrivateBattleFriendTableCell0/EnterButton");
    Tap("PrivateBattleFriendTableCell0/EnterButton");
    Fill("PasswordPopup/Popup/InputField", kPassword);
    Tap("PasswordPopup/Popup/OKButton");
    WaitScene("PrivateBattleScene");
    WaitIdle();
    EXPECT_TRUE(Find("MainUI/PreparationButton"));
    _rendezvous.Signal("rejoined");

    WaitText("ルームが解散されました。");
    TapText("閉じる");
    WaitScene("HomeScene");
    // Keeps this process alive until the host is home too; its exit status is then what the host
    // collects.
    AwaitHost("dissolved");
}

}  // namespace
}  // namespace veltrune
