#include <chrono>
#include <thread>

#include "data/data_manager.h"
#include "engine/core/behaviour.h"
#include "engine/ui/label.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "online/presence/socket_io_service.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "server/presence/presence.h"
#include "server/rooms/private_rooms.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

/// Runs the connect routine of a presence connection that the test drives by hand.
class RawPeer : public Behaviour {};

class PresenceTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        GoHome();
        ASSERT_TRUE(WaitReal([] { return SocketIoServiceLocator::GetService().IsConnected(); }));
        _me = DataManager::Instance().GetOwnId();
        _host =
            Server().With([](server::Context& server) { return server::CreateVeteran(server, "[ff0000]招待主[-]"); });
    }

    /// The socket's thread works in real time, while frames without a window do not wait for it. The tries bound only
    /// a failing wait, generously: on a busy machine the server may answer late.
    bool WaitReal(const std::function<bool()>& condition, int tries = 3000) {
        for (; tries > 0; --tries) {
            if (condition()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }
    bool IsOnline(uint32_t ownId) {
        return Server().With(
            [&](server::Context& server) { return server.Service<server::Presence>().IsOnline(ownId); });
    }
    Json PostAsHost(const std::string& path, Json param = Json::object()) {
        param["uuid"] = _host.uuid;
        return Server().Post(path, param);
    }

    /// Another device's connection, which signs what it says with the host's uuid.
    SocketIo::Client& ConnectAsHost() {
        _peer = std::make_unique<SocketIo::Client>(SocketIo::MakePlatformWebSocket());
        _peer->On("invite for private battle", [this](const Json& text) { _peerReceived.push_back(TextOf(text)); });
        const Ref<RawPeer> runner = Object::Create("RawPeer")->AddComponent<RawPeer>();
        runner->StartRoutine(_peer->Connect(
            SocketIo::Uri(CommonDefine::GetNodeHost(), CommonDefine::GetNodePort(), true), std::nullopt));
        EXPECT_TRUE(WaitReal([this] { return _peer->GetState() == SocketIo::WebSocket::kOpen; }));
        return *_peer;
    }
    void EmitAsHost(const std::string& name, Json data, const std::string& uuid) {
        data["user_agent"] = "";
        data["uuid"] = uuid;
        data["os_type"] = 2;
        const std::string text = DumpJson(data);
        _peer->Emit(name, {text, RSACrypto().CreateSignature(text)});
        WaitReal([] { return false; }, 30);
    }

    uint32_t _me = 0;
    server::Identity _host;
    std::unique_ptr<SocketIo::Client> _peer;
    std::vector<std::string> _peerReceived;
};

TEST_F(PresenceTest, AnInvitationDropsOnTheFriendsScreenOnlyWhenTheServerRecordedIt) {
    EXPECT_TRUE(IsOnline(_me));
    ConnectAsHost();
    // Claiming another connection, or another device, makes nobody online.
    EmitAsHost("online", {{"socket_id", "not-mine"}}, _host.uuid);
    EmitAsHost("online", {{"socket_id", _peer->SocketId()}}, "stranger");
    EXPECT_FALSE(IsOnline(_host.ownId));
    EmitAsHost("online", {{"socket_id", _peer->SocketId()}}, _host.uuid);
    EXPECT_TRUE(WaitReal([this] { return IsOnline(_host.ownId); }));

    // Without a room and a recorded invitation, the friend hears nothing.
    EmitAsHost("invite for private battle", {{"guest_own_id", _me}}, _host.uuid);
    Step(30);
    EXPECT_FALSE(Find("GameNotification"));

    Server().With([&](server::Context& server) {
        server::Call call{server, server.db, server.Now(), {}, _me};
        server::Player(call).Set(server::kUserFriend, _host.ownId, {{"accept_flg", FriendAcceptFlg::kOk}});
        server::Player(call, _host.ownId).Set(server::kUserFriend, _me, {{"accept_flg", FriendAcceptFlg::kOk}});
        return 0;
    });
    PostAsHost("/battle/private/create_room.php", {{"password", ""}, {"is_watch", true}});
    PostAsHost("/battle/private/invite.php", {{"invite_id", _me}});
    EmitAsHost("invite for private battle", {{"guest_own_id", _me}}, _host.uuid);
    ASSERT_TRUE(WaitReal([] { return Find("GameNotification") != nullptr; }));
    // The host's name is shown as it was chosen, brackets and all.
    EXPECT_EQ(Text("GameNotification/Label"), "[ff0000]招待主[-]さんからルームへの招待が届きました。");
    const std::vector<PlacedGlyph>& glyphs = Find("GameNotification/Label")->GetComponent<Label>()->Layout().Glyphs();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().character, U'[');
    Snap("presence_invitation");

    // Malformed frames change nothing on either side.
    _peer->Emit("invite for private battle", {"{not json", "x"});
    _peer->Emit("online", {});
    WaitReal([] { return false; }, 30);
    EXPECT_TRUE(IsOnline(_host.ownId));
}

TEST_F(PresenceTest, TheTitleEndsPresenceAndTheNextLoginStartsItAgain) {
    Scenes::Load("TitleScene");
    WaitScene("TitleScene");
    ASSERT_TRUE(WaitReal([this] { return !IsOnline(_me); }));
    DataManager::Instance().RegistConfRequest();
    FinishRequests();
    ASSERT_TRUE(WaitReal([this] { return IsOnline(_me); }));
}

}  // namespace
}  // namespace veltrune
