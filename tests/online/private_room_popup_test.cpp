#include <chrono>
#include <thread>

#include "data/data_manager.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "online/paced_journey.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"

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
    OpenPopup();
    Tap("Popup/Tabs/RoomCreate");
    WaitIdle();
    Tap("Values/RoomCreate/PasswordIcon");
    Fill("Values/RoomCreate/InputField", "xyz789");
    Tap("Values/RoomCreate/CreateButton");
    WaitScene("PrivateBattleScene");
    WaitIdle();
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

}  // namespace
}  // namespace veltrune
