#include <algorithm>
#include <chrono>
#include <thread>

#include "data/data_manager.h"
#include "engine/core/real_time.h"
#include "engine/core/time.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scenes.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/widget.h"
#include "net/account.h"
#include "online/paced_journey.h"
#include "online/private/private_battle_scene_manager.h"
#include "online/versus_manager.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/relay_peer.h"

namespace veltrune {
namespace {

/// The way into private rooms from the home screen, with a friend who has made a locked room.
class PrivateRoomPopupTest : public PacedJourneyTest {
protected:
    void SetUp() override {
        PacedJourneyTest::SetUp();
        GoHome();
        _friend =
            Server().With([](server::Context& server) { return server::CreateVeteran(server, "[ff0000]ともだち[-]"); });
        const uint32_t me = DataManager::Instance().GetOwnId();
        PostAsFriend("/friend/apply_conf.php", {{"friend_own_id", me}});
        Server().With([&](server::Context& server) {
            server::Call call{server, server.db, server.Now(), {}, me};
            server::Player(call).Set(
                server::kUserFriend, _friend.ownId,
                {{"accept_flg", FriendAcceptFlg::kOk}, {"apply_kind", FriendApplyKind::kOpponent}});
            server::Player(call, _friend.ownId)
                .Set(server::kUserFriend, me,
                     {{"accept_flg", FriendAcceptFlg::kOk}, {"apply_kind", FriendApplyKind::kMy}});
            return 0;
        });
        _room = PostAsFriend("/battle/private/create_room.php", {{"password", "abc123"}, {"is_watch", true}});
    }

    Json PostAsFriend(const std::string& path, Json param) {
        param["uuid"] = _friend.uuid;
        return Server().Post(path, param);
    }

    void OpenPopup() {
        Tap("MultiButton");
        Tap("VersusUI/PrivateButton");
        WaitObject("HomeScenePrivateBattlePopup");
        WaitIdle();
    }

    /// A room of the player's own, locked with "xyz789".
    void MakeRoom() {
        OpenPopup();
        Tap("Popup/Tabs/RoomCreate");
        WaitIdle();
        Tap("Values/RoomCreate/PasswordIcon");
        Fill("Values/RoomCreate/InputField", "xyz789");
        Tap("Values/RoomCreate/CreateButton");
        WaitScene("PrivateBattleScene");
        WaitIdle();
    }

    /// The room's first deck, so that the ready button takes a touch.
    void ChooseDeck() {
        Tap("HostFrame/DeckView/DeckButton");
        WaitObject("DeckSelectUI/DeckTable/TableView");
        WaitIdle();
        Tap("DeckMainDeckSelectTableCell0");
        WaitObject("PrivateBattleDeckSelectPopup");
        Tap("PrivateBattleDeckSelectPopup/Popup/OKButton");
        WaitGone("PrivateBattleDeckSelectPopup");
        WaitIdle();
    }

    /// The friend is let into the player's room by the server; its arrival on the relay is the test's. The room's id.
    std::string AdmitFriend() {
        const std::string roomId =
            TextAt(PostAsFriend("/battle/private/get_list.php", {})["friend_data"].begin().value(), "room_id");
        PostAsFriend("/battle/private/check_password.php", {{"room_id", roomId}, {"password", "xyz789"}});
        PostAsFriend("/battle/private/join.php", {{"room_id", roomId}, {"is_watcher", 0}});
        return roomId;
    }

    server::Identity _friend;
    Json _room;
};

TEST_F(PrivateRoomPopupTest, ShowsTheFriendsRoomAndRefusesAWrongPassword) {
    OpenPopup();
    WaitObject("PrivateBattleFriendTableCell0/EnterButton");
    // A name is shown as it was chosen, markup and all.
    EXPECT_EQ(Text("PrivateBattleFriendTableCell0/Name"), "[ff0000]ともだち[-]");
    EXPECT_EQ(Text("PrivateBattleFriendTableCell0/Title"), "対戦相手募集中！");
    EXPECT_TRUE(Find("PrivateBattleFriendTableCell0/EnterButton/LockIcon")->IsActiveSelf());
    Snap("private_popup_friends");

    Tap("PrivateBattleFriendTableCell0/EnterButton");
    WaitObject("PasswordPopup");
    Fill("PasswordPopup/Popup/InputField", "abc999");
    Snap("private_password");
    Tap("PasswordPopup/Popup/OKButton");
    WaitText("パスワードが違います。");
    WaitGone("PasswordPopup");
    TapText("閉じる");
    WaitIdle();
}

TEST_F(PrivateRoomPopupTest, AfterARunOfWrongGuessesEvenTheRightPasswordIsHeldBackAndTheGuestIsToldWhy) {
    // The guest's own run, as from another of its windows: a stranger's guesses would hold back only the stranger.
    const ApiPeer guesser(DataManager::Instance().GetUUID());
    for (int guess = 0; guess < 10; ++guess) {
        guesser.Call("/battle/private/check_password.php",
                     {{"room_id", TextAt(_room, "room_id")}, {"password", "000000"}});
    }
    OpenPopup();
    WaitObject("PrivateBattleFriendTableCell0/EnterButton");
    Tap("PrivateBattleFriendTableCell0/EnterButton");
    WaitObject("PasswordPopup");
    Fill("PasswordPopup/Popup/InputField", "abc123");
    Tap("PasswordPopup/Popup/OKButton");
    WaitText("パスワードを続けて間違えたため、\nしばらく入力できません。\n時間をおいてからもう一度お試しください。");
    WaitGone("PasswordPopup");
    WaitIdle();
    Snap("private_password_held");
    TapText("閉じる");
    WaitIdle();
    EXPECT_EQ(Scenes::CurrentName(), "HomeScene");
}

TEST_F(PrivateRoomPopupTest, ARoomWhoseHostNeverOpenedItIsNotFoundAndLeadsBackToTheVersusPage) {
    OpenPopup();
    WaitObject("PrivateBattleFriendTableCell0/EnterButton");
    Tap("PrivateBattleFriendTableCell0/EnterButton");
    Fill("PasswordPopup/Popup/InputField", "abc123");
    Tap("PasswordPopup/Popup/OKButton");
    // The server lets the guest in, but the host's realtime room never comes.
    WaitUntil([] { return Find("CommonPopup") != nullptr; }, "the room-not-found message", 30 * Time::kFrameRate);
    WaitIdle();
    EXPECT_EQ(Text("CommonPopup/Popup/Label"),
              "ルームが見つかりませんでした\n\n存在しないID、または既に\nルームが解散されている可能性が\nあります。");
    Snap("private_room_not_found");
    TapText("閉じる");
    WaitScene("HomeScene");
    WaitUntil([] { return CanTap("VersusUI/PrivateButton"); }, "the versus page");
}

TEST_F(PrivateRoomPopupTest, ARoomAskedForWhileTheServerIsDownEndsInOneMessageAndTheTitle) {
    Server().Halt();
    VersusManager::Instance().PrivateBattleRoomCreateRequest("xyz789", false, 0, nullptr);
    WaitText("接続に失敗しました\nタイトル画面に移動します。");
    Frames(Time::kFrameRate);
    // The room was never asked for, so there is nothing to leave: no second message about it.
    const std::string screen = Tree();
    EXPECT_EQ(screen.find("CommonButtonPopupSmall"), screen.rfind("CommonButtonPopupSmall")) << screen;
    Snap("private_room_no_connection");
    Server().Resume();
    TapText("閉じる");
    WaitScene("TitleScene");
}

// A room whose link dropped used to end in 「予期せぬエラー」, though only the network was at fault.
TEST_F(PrivateRoomPopupTest, ARoomWhoseLinkDropsSaysSoAndLeadsToTheTitle) {
    MakeRoom();
    Server().Halt();
    // Leaving the room is a call too, and it waits for the server.
    WaitText("通信に失敗しました");
    ExpectErrors("cut off on its way");
    Server().Resume();
    TapText("リトライ");
    WaitText("通信が切断されました。");
    Frames(Time::kFrameRate);
    Snap("private_room_link_lost");
    TapText("閉じる");
    WaitScene("TitleScene");
}

TEST_F(PrivateRoomPopupTest, ARoomPasswordMustHaveTheFieldsLengthAndTheSearchFindsARoom) {
    OpenPopup();
    Tap("Popup/Tabs/RoomCreate");
    WaitIdle();
    Tap("Values/RoomCreate/PasswordIcon");
    Fill("Values/RoomCreate/InputField", "abc12");
    Snap("private_create");
    Tap("Values/RoomCreate/CreateButton");
    WaitObject("PasswordSettingErrorPopup");
    Snap("private_password_error");
    Tap("PasswordSettingErrorPopup/Popup/CloseButton");
    WaitGone("PasswordSettingErrorPopup");

    Tap("Popup/Tabs/Search");
    WaitIdle();
    Fill("Values/Search/InputField", "1");
    Tap("Values/Search/Button");
    WaitText("ルームが見つかりませんでした。\n検索IDを確認してください。");
    TapText("閉じる");
    WaitIdle();
    Fill("Values/Search/InputField", TextAt(_room, "search_id"));
    Tap("Values/Search/Button");
    WaitObject("FindViewGO/Frame/EnterButton");
    EXPECT_EQ(Text("Values/Search/Button/Label"), "再検索");
    Snap("private_search");
    Tap("Values/Search/Button");
    WaitGone("FindViewGO/Frame");
    EXPECT_TRUE(Find("Values/Search/InputField")->IsActiveSelf());
}

TEST_F(PrivateRoomPopupTest, AHostMakesARoomAndItsLeavingDissolvesIt) {
    MakeRoom();
    EXPECT_EQ(Text("MainUI/Password/Value"), "xyz789");
    EXPECT_FALSE(Text("MainUI/RoomId/Value").empty());
    EXPECT_TRUE(Find("ClientFrame/InviteButton")->IsActiveInHierarchy());
    Frames(20);
    Snap("private_room_host");

    Tap("PrivateBattleMainUI/BackButton");
    WaitText("ルームオーナーが退室した場合\nこのルームは解散となります。\nよろしいですか？");
    Snap("private_room_leave");
    TapText("退室");
    WaitText("ルームが解散されました。");
    TapText("閉じる");
    WaitScene("HomeScene");
    const Json list = PostAsFriend("/battle/private/get_list.php", {})["friend_data"];
    EXPECT_EQ(TextAt(list.begin().value(), "room_id"), "");
}

/// How a stretch of real time went by without frames of the game's.
struct Gap {
    const char* what;
    void (*pass)(double seconds);
};

const Gap kGaps[] = {
    // A machine that stalled in one frame.
    {"stall", [](double seconds) { RealTime::GiveUp(seconds); }},
    // The game left in the background, where no frame runs.
    {"background",
     [](double seconds) {
         Runtime::SetPaused(true);
         Runtime::Current()->Step(static_cast<int>(seconds * Time::kFrameRate));
         Runtime::SetPaused(false);
     }},
};

void PrintTo(const Gap& gap, std::ostream* out) { *out << gap.what; }

class HostBackFromABattleTest : public PrivateRoomPopupTest, public testing::WithParamInterface<Gap> {};

// The host's wait for its guest back from their battle counted frames: a stalled machine, or a game left in the
// background for the whole wait, kept its room shut for as long again.
TEST_P(HostBackFromABattleTest, OpensTheRoomOnceTheWaitForTheGuestHasPassedInRealTime) {
    Server().RecordRequests();
    PrivateBattleSceneManager::GotoAsHost("xyz789", true);
    WaitUntil([] { return Find("PrivateBattleMainUI/BackButton") != nullptr; }, "the room made");
    const auto isReset = [this] {
        return std::ranges::any_of(Server().Requests(), [](const server::RequestRecord& request) {
            return request.path == "/battle/private/reset.php";
        });
    };
    ASSERT_FALSE(isReset());
    GetParam().pass(PrivateBattleSceneManager::kHostWaitSec);
    // A second of frames, where a wait by frames would take the whole of it again.
    Frames(Time::kFrameRate);
    EXPECT_TRUE(isReset());
    WaitUntil([] { return CanTap("PrivateBattleMainUI/BackButton"); }, "the room open without the guest");
}

INSTANTIATE_TEST_SUITE_P(Each, HostBackFromABattleTest, testing::ValuesIn(kGaps),
                         [](const testing::TestParamInfo<Gap>& info) { return std::string(info.param.what); });

TEST_F(PrivateRoomPopupTest, ARoomThatHasBeenLeftAsksNothingMoreOfTheServer) {
    // A ready host with a guest in its room.
    MakeRoom();
    ChooseDeck();
    Tap("MainUI/PreparationButton");
    WaitIdle();
    ASSERT_EQ(Text("MainUI/PreparationButton/Label"), "解除");
    const Vec2 ready = PointOf(*Find("MainUI/PreparationButton"));
    const std::string roomId = AdmitFriend();
    RelayPeer guest(_friend);
    ASSERT_FALSE(guest.Await("lobby").is_null());
    guest.Send({{"op", "join"}, {"room", roomId}});
    ASSERT_FALSE(guest.Await("joined").is_null());
    WaitUntil([] { return Text("ClientFrame/PlayerName") == "[ff0000]ともだち[-]"; }, "the guest");
    WaitIdle();

    // The host's leave gets no answer; meanwhile the guest says it is ready and goes. Neither may make the host ask
    // after the room it has left (the room data, or its own ready withdrawn), which the server would refuse.
    Server().RecordRequests();
    Server().Inject("/battle/private/leave.php", server::Fault::Stall());
    Tap("PrivateBattleMainUI/BackButton");
    TapText("退室");
    guest.Call(0, "RecieveReady");
    guest.Send({{"op", "leave"}});
    guest.Send({{"op", "sync"}});
    ASSERT_FALSE(guest.Await("synced").is_null());
    WaitText("タイムアウト");
    ExpectErrors("");
    Tap("Popup/AddButton");

    // A touch in the frame that opens the message that the room is gone must not reach the room either.
    WaitText("ルームが解散されました。");
    TapAt(ready);
    WaitIdle();
    EXPECT_EQ(Text("MainUI/PreparationButton/Label"), "解除");
    std::vector<std::string> paths;
    for (const server::RequestRecord& request : Server().Requests()) paths.push_back(request.path);
    EXPECT_THAT(paths, testing::ElementsAre("/battle/private/leave.php", "/battle/private/leave.php"));
    TapText("閉じる");
    WaitScene("HomeScene");
}

TEST_F(PrivateRoomPopupTest, AGuestHeedsOnlyTheHostsOrdersAndOnlyTheTrueSendersWords) {
    // The friend's room is open on the relay, and another player watches it.
    RelayPeer host(_friend);
    ASSERT_FALSE(host.Await("lobby").is_null());
    host.Send({{"op", "create"}, {"room", TextAt(_room, "room_id")}, {"ttl", 180000}});
    ASSERT_FALSE(host.Await("created").is_null());
    const server::Identity intruder =
        Server().With([](server::Context& server) { return server::CreateVeteran(server, "のぞき"); });
    Server().Post("/battle/private/check_password.php",
                  {{"uuid", intruder.uuid}, {"room_id", TextAt(_room, "room_id")}, {"password", "abc123"}});
    Server().Post("/battle/private/join.php", {{"uuid", intruder.uuid},
                                               {"room_id", TextAt(_room, "room_id")},
                                               {"is_watcher", 1},
                                               {"watching_own_id", _friend.ownId}});
    RelayPeer watcher(intruder);
    ASSERT_FALSE(watcher.Await("lobby").is_null());

    OpenPopup();
    WaitObject("PrivateBattleFriendTableCell0/EnterButton");
    Tap("PrivateBattleFriendTableCell0/EnterButton");
    Fill("PasswordPopup/Popup/InputField", "abc123");
    Tap("PasswordPopup/Popup/OKButton");
    WaitScene("PrivateBattleScene");
    WaitIdle();
    watcher.Send({{"op", "join"}, {"room", TextAt(_room, "room_id")}});
    ASSERT_FALSE(watcher.Await("joined").is_null());

    // What only the host may say, said by a watcher; words put in the host's mouth; and nonsense.
    const uint32_t me = DataManager::Instance().GetOwnId();
    for (const char* order : {"RecieveKick", "RecieveBothReadyForPrivateBattle", "GotoBattleScene"}) {
        watcher.Call(0, order);
    }
    watcher.Call(0, "RecieveMessage", {{"senderOwnId", _friend.ownId}, {"message", "だまされた"}});
    watcher.Call(0, "RecieveNowDeckSelect", {{"senderOwnId", me}});
    watcher.Call(0, "BothReadyForPrivateBattle");
    watcher.Call(0, "Destroy");
    watcher.Send({{"op", "rpc"},
                  {"target", 0},
                  {"object", "SceneManager"},
                  {"method", "RecieveMessage"},
                  {"param", "{\"senderOwnId\": "}});
    watcher.Call(0, "RecieveMessage", {{"senderOwnId", "x"}, {"message", "だまされた"}});
    Frames(60);
    EXPECT_EQ(Scenes::CurrentName(), "PrivateBattleScene");
    EXPECT_FALSE(Find("CommonPopup")) << "no kick";
    // A bubble shows only with words in it.
    const auto said = [](std::string_view path) { return Find(path) ? Text(path) : std::string(); };
    EXPECT_NE(said("ClientFrame/MessageFrame/Message"), "だまされた");
    EXPECT_TRUE(CanTap("MainUI/PreparationButton") || Find("MainUI/PreparationButton")) << "the room is not locked";
    Tap("PrivateBattleMainUI/BackButton");
    WaitText("このルームを退室します。\nよろしいですか？");
    TapText("閉じる");
    WaitIdle();

    // Nobody has said a word yet: no empty bubble stands beside either player.
    EXPECT_FALSE(Find("HostFrame/MessageFrame"));
    EXPECT_FALSE(Find("ClientFrame/MessageFrame"));
    // The host's own words do count.
    host.Call(0, "RecieveMessage", {{"senderOwnId", _friend.ownId}, {"message", "よろしくお願いします。"}});
    WaitUntil([&] { return said("ClientFrame/MessageFrame/Message") == "よろしくお願いします。"; },
              "the host's phrase");
    host.Call(0, "RecieveKick");
    WaitText("ルームから追い出されました。");
}

TEST_F(PrivateRoomPopupTest, AGuestsPhraseShowsInFullThoughItsBubbleWasEmptiedAsThePanelFadedOut) {
    MakeRoom();
    const std::string roomId = AdmitFriend();
    RelayPeer guest(_friend);
    ASSERT_FALSE(guest.Await("lobby").is_null());
    const auto enters = [&] {
        guest.Send({{"op", "join"}, {"room", roomId}});
        ASSERT_FALSE(guest.Await("joined").is_null());
        WaitUntil([] { return Text("ClientFrame/PlayerName") == "[ff0000]ともだち[-]"; }, "the guest");
        WaitIdle();
    };
    const auto says = [&](const char* phrase) {
        guest.Call(0, "RecieveMessage", {{"senderOwnId", _friend.ownId}, {"message", phrase}});
        WaitUntil(
            [&] { return Find("ClientFrame/MessageFrame") && Text("ClientFrame/MessageFrame/Message") == phrase; },
            phrase);
    };
    enters();
    says("よろしくお願いします。");

    // The guest goes while the host's panels fade out to the phrase list: its bubble is emptied in the fade.
    WaitUntil([] { return CanTap("HostFrame/MessageButton"); }, "the chat button");
    Press(PointOf(*Find("HostFrame/MessageButton")));
    Release();
    WaitUntil(
        [] {
            const Ref<TweenAlpha> fade = Find("ClientFrame/MessageFrame")->GetComponent<TweenAlpha>();
            return fade && fade->IsPlaying();
        },
        "the fade");
    guest.Send({{"op", "leave"}});
    guest.Send({{"op", "sync"}});
    ASSERT_FALSE(guest.Await("synced").is_null());
    WaitObject("MessageSelectUI");
    WaitIdle();
    Tap("PrivateBattleMainUI/BackButton");
    WaitObject("MainUI/HostFrame");
    WaitIdle();

    // It comes back and speaks: its words stand as plainly as the panel around them.
    enters();
    says("もう一勝負！");
    Frames(30);
    float seen = 1;
    for (Ref<Object> part = Find("ClientFrame/MessageFrame/Message"); part; part = part->Parent()) {
        if (const Ref<Widget> widget = part->GetComponent<Widget>()) seen *= widget->Alpha();
        if (const Ref<Panel> panel = part->GetComponent<Panel>()) seen *= panel->Alpha();
    }
    EXPECT_FLOAT_EQ(seen, 1);
    Snap("private_room_phrase_again");
}

TEST_F(PrivateRoomPopupTest, AHostWhoMadeRoomAfterRoomIsToldToWaitAndGoesBackToTheVersusPage) {
    const std::string uuid = Account::Uuid();
    for (int room = 0; room < 25; ++room) {
        Server().Post("/battle/private/create_room.php", {{"uuid", uuid}, {"password", ""}});
    }
    OpenPopup();
    Tap("Popup/Tabs/RoomCreate");
    WaitIdle();
    Tap("Values/RoomCreate/CreateButton");
    WaitText("ルームを続けて作成したため、\nしばらく作成できません。\n時間をおいてからもう一度お試しください。");
    WaitIdle();
    Snap("private_room_held");
    TapText("閉じる");
    WaitScene("HomeScene");
    WaitUntil([] { return CanTap("VersusUI/PrivateButton"); }, "the versus page");
}

// An invitation that the room or the friendship had outrun was refused as a fault: the host read
// 「予期せぬエラー」 and was sent to the title.
TEST_F(PrivateRoomPopupTest, AnInvitationOutrunByTheSeatOrTheFriendshipSaysWhyAndTheHostStaysInItsRoom) {
    MakeRoom();
    const uint32_t me = DataManager::Instance().GetOwnId();
    const struct {
        const char* meanwhile;
        std::function<void()> happen;
        const char* told;
    } cases[] = {
        {"the friend enters by itself", [&] { AdmitFriend(); },
         "すでに対戦相手が入室しているため、\n招待できませんでした。"},
        {"the friend leaves and ends the friendship",
         [&] {
             PostAsFriend("/battle/private/leave.php", {{"is_watcher", 0}});
             PostAsFriend("/friend/cancel_conf.php", {{"friend_own_id", me}});
         },
         "このプレイヤーとはフレンドではなくなったため、\n招待できませんでした。\nフレンドリストを確かめてください。"},
    };
    for (int index = 0; const auto& [meanwhile, happen, told] : cases) {
        SCOPED_TRACE(meanwhile);
        Tap("ClientFrame/InviteButton");
        WaitObject("PrivateBattleFriendInviteCell0");
        WaitIdle();
        Tap("PrivateBattleFriendInviteCell0");
        WaitObject("PrivateBattleFriendInvitePopup");
        happen();
        Tap("PrivateBattleFriendInvitePopup/Popup/OKButton");
        WaitText(told);
        WaitIdle();
        Snap(fmt::format("private_invite_outrun_{}", ++index));
        TapText("閉じる");
        WaitIdle();
        EXPECT_EQ(Scenes::CurrentName(), "PrivateBattleScene");
        EXPECT_EQ(Text("ClientFrame/InviteButton/Label"), "フレンドを招待");
    }
}

TEST_F(PrivateRoomPopupTest, AMembersBubbleShowsOnlyTheGamesPhrases) {
    MakeRoom();
    const std::string roomId = AdmitFriend();
    RelayPeer guest(_friend);
    ASSERT_FALSE(guest.Await("lobby").is_null());
    guest.Send({{"op", "join"}, {"room", roomId}});
    ASSERT_FALSE(guest.Await("joined").is_null());
    WaitUntil([] { return Text("ClientFrame/PlayerName") == "[ff0000]ともだち[-]"; }, "the guest");
    WaitIdle();
    // Nothing; words of its own, turned to read backwards; and one of the game's phrases with a line of its own after
    // it, which would stand in the bubble.
    for (const char* words : {"", "\u202eだまされた", "よろしくお願いします。\nだまされた"}) {
        guest.Call(0, "RecieveMessage", {{"senderOwnId", _friend.ownId}, {"message", words}});
    }
    guest.Send({{"op", "sync"}});
    ASSERT_FALSE(guest.Await("synced").is_null());
    Frames(30);
    EXPECT_FALSE(Find("ClientFrame/MessageFrame"));
    guest.Call(0, "RecieveMessage", {{"senderOwnId", _friend.ownId}, {"message", "全力でいきます！"}});
    WaitUntil(
        [] {
            return Find("ClientFrame/MessageFrame") && Text("ClientFrame/MessageFrame/Message") == "全力でいきます！";
        },
        "the guest's phrase");
}

TEST_F(PrivateRoomPopupTest, AReadyHostHeedsAGuestsReadyThatCameBeforeItKnewTheGuest) {
    // The host makes its room and is ready before anybody enters.
    MakeRoom();
    ChooseDeck();
    Tap("MainUI/PreparationButton");
    WaitIdle();
    ASSERT_EQ(Text("MainUI/PreparationButton/Label"), "解除");

    // While the host's client is between frames, the guest enters the room, is ready at once, and says so: the host
    // has the entering and the ready together, before the room data that names the guest can be back.
    const std::string roomId =
        TextAt(PostAsFriend("/battle/private/get_list.php", {})["friend_data"].begin().value(), "room_id");
    ASSERT_FALSE(roomId.empty());
    PostAsFriend("/battle/private/check_password.php", {{"room_id", roomId}, {"password", "xyz789"}});
    PostAsFriend("/battle/private/join.php", {{"room_id", roomId}, {"is_watcher", 0}});
    PostAsFriend("/battle/private/set_deck_data.php", {{"deck_id", 1}});
    ASSERT_EQ(NumberAt<int>(PostAsFriend("/battle/private/ready.php", {}), "is_client_ready"), 1);
    RelayPeer guest(_friend);
    ASSERT_FALSE(guest.Await("lobby").is_null());
    guest.Send({{"op", "join"}, {"room", roomId}});
    ASSERT_FALSE(guest.Await("joined").is_null());
    guest.Call(3, "RecieveReady");
    guest.Send({{"op", "sync"}});
    ASSERT_FALSE(guest.Await("synced").is_null());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // The host starts the handshake, and its room is locked for the battle.
    bool isAsked = false;
    WaitUntil(
        [&] {
            for (const Json& call : guest.Calls()) isAsked |= call["method"] == "RecieveBothReadyForPrivateBattle";
            return isAsked;
        },
        "the host's both-ready", 10 * Time::kFrameRate);
    EXPECT_EQ(Text("ClientFrame/PlayerName"), "[ff0000]ともだち[-]");
    EXPECT_FALSE(CanTap("MainUI/PreparationButton"));
    Snap("private_room_both_ready");
}

}  // namespace
}  // namespace veltrune
