#include <pthread.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <regex>
#include <thread>

#include "engine/crypto/crypto.h"
#include "engine/transport/https.h"
#include "engine/transport/websocket.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/player/starting_state.h"
#include "server/presence/presence.h"
#include "server/room_relay.h"
#include "support/address_caller.h"
#include "support/game_test.h"
#include "support/presence_peer.h"
#include "support/relay_peer.h"

namespace veltrune::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
    for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(10ms)) {
        if (condition()) return true;
    }
    return condition();
}

class PresenceChannelTest : public GameTest {
protected:
    PresenceChannelTest() { Start(""); }
};

TEST_F(PresenceChannelTest, AConnectionThatNeverSaysWhoseItIsIsClosedThoughItPings) {
    const std::unique_ptr<websocket::Client> stranger = OpenPresence();
    Server().AdvanceClock(61);
    EXPECT_TRUE(Within(20s, [&] {
        stranger->Send("2");
        return stranger->IsClosed();
    }));
}

// The handshakes waiting for their upgrade were bounded for each address, the oldest forgotten: a crowd sending
// handshakes from the address of a player, as from behind the same router, while the player's phone took its 200 ms to
// upgrade made that upgrade fail.
TEST_F(PresenceChannelTest, APlayerWhoUpgradesAWhileAfterItsHandshakeIsServedWhileItsAddressFloodsHandshakes) {
    const std::string node = CommonDefine::GetNodeHost() + ":" + std::to_string(CommonDefine::GetNodePort());
    std::atomic<bool> isFlooding = true;
    std::atomic<int> flooded = 0;
    std::vector<std::thread> crowd;
    for (int index = 0; index < 6; ++index) {
        crowd.emplace_back([&] {
            while (isFlooding) {
                if (!PresenceHandshake().empty()) ++flooded;
            }
        });
    }
    int served = 0;
    constexpr int kTries = 5;
    for (int index = 0; index < kTries; ++index) {
        const std::string sid = PresenceHandshake();
        // As long as a phone takes, and until a hundred of the crowd's have come in meanwhile, more than the old
        // bound of an address: still well within the id's time.
        const int before = flooded;
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(Within(5s, [&] { return flooded - before >= 100; })) << "the crowd came in meanwhile";
        websocket::Client socket("wss://" + node + Presence::kPath + "?EIO=3&transport=websocket&sid=" + sid);
        EXPECT_TRUE(Within(10s, [&] { return socket.IsOpen() || socket.IsClosed(); }));
        if (socket.IsOpen()) ++served;
    }
    isFlooding = false;
    for (std::thread& thread : crowd) thread.join();
    EXPECT_EQ(served, kTries) << "while " << flooded << " handshakes flooded in";
    // An id opens one connection at a time, only from the address it was given to, and never with a changed proof
    // or late.
    std::string sid;
    const std::unique_ptr<websocket::Client> first = OpenPresence(&sid);
    const auto upgrades = [&](const std::string& id) {
        websocket::Client socket("wss://" + node + Presence::kPath + "?EIO=3&transport=websocket&sid=" + id);
        EXPECT_TRUE(Within(10s, [&] { return socket.IsOpen() || socket.IsClosed(); }));
        return socket.IsOpen();
    };
    EXPECT_FALSE(upgrades(sid)) << "in use";
    std::string forged = PresenceHandshake();
    forged.back() = forged.back() == '0' ? '1' : '0';
    EXPECT_FALSE(upgrades(forged));
    const std::optional<std::string> given =
        AddressCaller("127.0.0.6", Server().Port()).Get(std::string(Presence::kPath) + "?EIO=3&transport=polling");
    std::smatch elsewhere;
    ASSERT_TRUE(given && std::regex_search(*given, elsewhere, std::regex(R"re("sid":"([^"]+)")re")));
    EXPECT_FALSE(upgrades(elsewhere[1].str())) << "given to another address";
    const std::string late = PresenceHandshake();
    Server().AdvanceClock(11);
    EXPECT_FALSE(upgrades(late)) << "too late";
}

// Every presence connection that a player named was kept, and each counts as working: one player's crowd of them
// held all the places of its address, and nobody else behind it, as on the same machine, was served.
TEST_F(PresenceChannelTest, APlayerKeepsOnePresenceConnectionSoItsCrowdShutsOutNobodyBehindItsAddress) {
    const Identity player = Server().With([](Context& context) { return CreateVeteran(context); });
    std::vector<std::unique_ptr<websocket::Client>> crowd;
    for (int index = 0; index < 300; ++index) {
        std::string sid;
        crowd.push_back(OpenPresence(&sid));
        crowd.back()->Send(SignedPresenceEvent("online", player.uuid, {{"socket_id", sid}}));
    }
    const auto open = [&] {
        return std::ranges::count_if(crowd, [](const auto& socket) { return !socket->IsClosed(); });
    };
    EXPECT_TRUE(Within(60s, [&] { return open() == 1; })) << open() << " open";
    EXPECT_FALSE(crowd.back()->IsClosed()) << "the last one is the player's";
    EXPECT_TRUE(Server().With([&](Context& context) { return context.Service<Presence>().IsOnline(player.ownId); }));
    const std::string node = CommonDefine::GetNodeHost() + ":" + std::to_string(CommonDefine::GetNodePort());
    const https::Response another = https::Send({.url = "https://" + node + "/time/get_server_time.php"});
    EXPECT_TRUE(another.IsOk()) << another.error;
}

// Each "3" that answers a ping counted its one byte against what a connection may leave unread, though it holds about a
// hundred of the server's memory: eight players who pinged and never read took 1.5 GB in 200 s, and none was cut off.
TEST_F(PresenceChannelTest, APlayerWhoPingsAndNeverReadsIsCutOffLongBeforeItsRepliesFillTheMemory) {
    const Identity player = Server().With([](Context& context) { return CreateVeteran(context); });
    std::string sid;
    const std::unique_ptr<websocket::Client> deaf = OpenPresence(&sid, {.isReading = false});
    deaf->Send(SignedPresenceEvent("online", player.uuid, {{"socket_id", sid}}));
    const auto isOnline = [&] {
        return Server().With([&](Context& context) { return context.Service<Presence>().IsOnline(player.ownId); });
    };
    ASSERT_TRUE(Within(10s, isOnline));
    // Their bytes alone would reach the bound after eight million; what the system holds unread is a few hundred
    // thousand at most.
    for (int ping = 0; ping < 400'000; ++ping) deaf->Send("2");
    EXPECT_TRUE(Within(120s, [&] { return !isOnline(); })) << "cut off";
    const std::string node = CommonDefine::GetNodeHost() + ":" + std::to_string(CommonDefine::GetNodePort());
    const https::Response another = https::Send({.url = "https://" + node + "/time/get_server_time.php"});
    EXPECT_TRUE(another.IsOk()) << another.error;
}

// A made-up signature cost the server a private-key operation and its sender nothing: its connection stayed open for
// the next, and 200 such connections kept most of the server's threads busy.
TEST_F(PresenceChannelTest, AFalseSignatureEndsItsConnectionAndAUselessEventIsDroppedUnchecked) {
    const Identity player = Server().With([](Context& context) { return CreateVeteran(context); });
    struct Row {
        const char* what;
        std::function<std::vector<std::string>(const std::string& sid)> frames;
        bool isClosed;
    };
    const auto madeUp = [&](const std::string& name, Json data) {
        data["uuid"] = player.uuid;
        return "42" + DumpJson(Json::array({name, DumpJson(data), std::string(344, 'A')}));
    };
    const auto online = [&](const std::string& sid) {
        return SignedPresenceEvent("online", player.uuid, {{"socket_id", sid}});
    };
    const auto stranger = [&](const std::string& sid) {
        const std::string text = DumpJson(Json{{"uuid", crypto::NewGuid()}, {"socket_id", sid}});
        return "42" + DumpJson(Json::array({"online", text, std::string(344, 'A')}));
    };
    constexpr char kInvite[] = "invite for private battle";
    const std::vector<Row> rows = {
        {"a made-up signature of its own id",
         [&](const std::string& sid) -> std::vector<std::string> { return {madeUp("online", {{"socket_id", sid}})}; },
         true},
        {"a made-up invitation once it is online",
         [&](const std::string& sid) -> std::vector<std::string> {
             return {online(sid), madeUp(kInvite, {{"guest_own_id", 1}})};
         },
         true},
        {"another connection's id",
         [&](const std::string&) -> std::vector<std::string> { return {online("somebody else's")}; }, false},
        {"an invitation before it is online",
         [&](const std::string&) -> std::vector<std::string> { return {madeUp(kInvite, {{"guest_own_id", 1}})}; },
         false},
        {"an event of no known name",
         [&](const std::string& sid) -> std::vector<std::string> { return {madeUp("shout", {{"socket_id", sid}})}; },
         false},
        {"a device that does not play here",
         [&](const std::string& sid) -> std::vector<std::string> { return {stranger(sid)}; }, false},
        {"four devices that do not play here",
         [&](const std::string& sid) -> std::vector<std::string> {
             return {stranger(sid), stranger(sid), stranger(sid), stranger(sid)};
         },
         true},
    };
    for (const Row& row : rows) {
        std::string sid;
        const std::unique_ptr<websocket::Client> peer = OpenPresence(&sid);
        for (std::string& frame : row.frames(sid)) peer->Send(std::move(frame));
        peer->Send("2");
        if (row.isClosed) {
            EXPECT_TRUE(Within(10s, [&] { return peer->IsClosed(); })) << row.what;
            continue;
        }
        // Its ping's answer comes after the event, which was dropped without ending the connection.
        EXPECT_TRUE(Within(10s, [&] {
            return std::ranges::any_of(peer->Poll(), [](const websocket::Event& event) { return event.text == "3"; });
        })) << row.what;
        EXPECT_FALSE(peer->IsClosed()) << row.what;
    }
    // The player itself is heard as before.
    std::string sid;
    const std::unique_ptr<websocket::Client> own = OpenPresence(&sid);
    own->Send(online(sid));
    EXPECT_TRUE(Within(10s, [&] {
        return Server().With([&](Context& context) { return context.Service<Presence>().IsOnline(player.ownId); });
    }));
}

// An address's false signatures held back every event of that address, checked or not: a sender of made-up signatures
// behind a shared router silenced the players beside it, whose own events were signed.
TEST_F(PresenceChannelTest, FalseSignaturesHoldBackTheirOwnAccountAndNotThePlayersBehindTheSameAddress) {
    const auto [attacker, neighbour] =
        Server().With([](Context& context) { return std::pair(CreateVeteran(context), CreateVeteran(context)); });
    const auto isOnline = [&](uint32_t ownId) {
        return Server().With([&](Context& context) { return context.Service<Presence>().IsOnline(ownId); });
    };
    // The neighbour's other device was online before the crowd came.
    std::string before;
    const std::unique_ptr<websocket::Client> early = OpenPresence(&before);
    early->Send(SignedPresenceEvent("online", neighbour.uuid, {{"socket_id", before}}));
    ASSERT_TRUE(Within(10s, [&] { return isOnline(neighbour.ownId); }));
    early->Send(SignedPresenceEvent("offline", neighbour.uuid, {{"socket_id", before}}));
    ASSERT_TRUE(Within(10s, [&] { return !isOnline(neighbour.ownId); }));
    // Made-up signatures under the attacker's own device id, and under ids that no device has, each on a connection of
    // its own, many more than either bound lets through.
    for (int sent = 0; sent < 50; ++sent) {
        std::string sid;
        const std::unique_ptr<websocket::Client> peer = OpenPresence(&sid);
        const std::string uuid = sent % 5 == 4 ? crypto::NewGuid() : attacker.uuid;
        std::string bytes = crypto::RandomBytes(256);
        bytes[0] = static_cast<char>(bytes[0] & 0x3f);
        const std::string text = DumpJson(Json{{"uuid", uuid}, {"socket_id", sid}});
        peer->Send("42" + DumpJson(Json::array({"online", text, crypto::Base64Encode(bytes)})));
        peer->Send("2");
        // Closed, or left open with its ping answered after the event was dropped.
        ASSERT_TRUE(Within(10s, [&] {
            return peer->IsClosed() ||
                   std::ranges::any_of(peer->Poll(), [](const auto& event) { return event.text == "3"; });
        })) << sent;
    }
    // The neighbour, on the same address, is heard on the connection it had and on a new one.
    early->Send(SignedPresenceEvent("online", neighbour.uuid, {{"socket_id", before}}));
    EXPECT_TRUE(Within(10s, [&] { return isOnline(neighbour.ownId); })) << "named before";
    early->Send(SignedPresenceEvent("offline", neighbour.uuid, {{"socket_id", before}}));
    EXPECT_TRUE(Within(10s, [&] { return !isOnline(neighbour.ownId); }));
    std::string sid;
    const std::unique_ptr<websocket::Client> own = OpenPresence(&sid);
    own->Send(SignedPresenceEvent("online", neighbour.uuid, {{"socket_id", sid}}));
    EXPECT_TRUE(Within(10s, [&] { return isOnline(neighbour.ownId); })) << "named anew";
}

/// The server's threads get a small stack, as on a machine that gives little.
class SmallStackPresenceTest : public GameTest {
protected:
    static constexpr size_t kStack = size_t{2} << 20;

    SmallStackPresenceTest() {
        pthread_getattr_default_np(&_usual);
        pthread_attr_t small;
        pthread_attr_init(&small);
        pthread_attr_setstacksize(&small, kStack);
        pthread_setattr_default_np(&small);
        pthread_attr_destroy(&small);
        Start("");
        Server();
    }
    ~SmallStackPresenceTest() override {
        pthread_setattr_default_np(&_usual);
        pthread_attr_destroy(&_usual);
    }

    pthread_attr_t _usual{};
};

TEST_F(SmallStackPresenceTest, FramesNestedAsDeepAsTheyFitDoNotCrashTheServer) {
    const Identity player = Server().With([](Context& context) { return CreateVeteran(context); });
    const size_t depth = 30'000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    const std::string data = R"({"uuid":")" + player.uuid + R"(","socket_id":"x","a":)" + deep + "}";

    std::unique_ptr<websocket::Client> presence = OpenPresence();
    presence->Send("42" + DumpJson(Json::array({"online", data, "unsigned"})));
    presence->Send("42" + DumpJson(Json::array({"online", data, RSACrypto().CreateSignature(data)})));
    presence->Send("42" + deep);
    RelayPeer relay(player);
    relay.SendText(R"({"op":"rpc","target":0,"object":"A","method":"M","param":)" + deep + "}");
    relay.SendText(deep);
    relay.Send({{"op", "sync"}});
    EXPECT_FALSE(relay.Await("synced").is_null()) << "the server still answers";
    presence->Send("2");
    EXPECT_FALSE(presence->IsClosed());
}

}  // namespace
}  // namespace veltrune::server
