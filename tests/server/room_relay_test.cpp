#include "server/room_relay.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "engine/transport/websocket.h"
#include "net/common_define.h"
#include "server/player/starting_state.h"
#include "server/rooms/private_rooms.h"
#include "support/game_test.h"
#include "support/relay_peer.h"

namespace veltrune::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// How long another player waits for its call while one misbehaves: a game takes a longer silence for a lost link.
constexpr auto kBystanderPatience = 5s;

class RoomRelayTest : public GameTest {
protected:
    RoomRelayTest() { Start(""); }

    Identity NewPlayer() {
        return Server().With([](Context& context) { return CreateVeteran(context); });
    }
    void Admit(const std::string& room, const std::vector<uint32_t>& ownIds) {
        Server().With([&](Context& context) {
            for (const uint32_t ownId : ownIds) context.Service<RoomRelay>().Admit(room, ownId);
        });
    }
    std::vector<uint32_t> Members(const std::string& room) {
        return Server().With([&](Context& context) { return context.Service<RoomRelay>().Members(room); });
    }
    bool IsConnected(uint32_t ownId) {
        return Server().With([&](Context& context) { return context.Service<RoomRelay>().IsConnected(ownId); });
    }
    /// Waits up to the limit for the condition, in real time.
    static bool Within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
        for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(10ms)) {
            if (condition()) return true;
        }
        return condition();
    }
    static std::vector<std::string> Methods(const std::vector<Json>& calls) {
        std::vector<std::string> methods;
        for (const Json& call : calls) methods.push_back(call["method"]);
        return methods;
    }
};

TEST_F(RoomRelayTest, CarriesCallsWithTheTrueSenderAndReplaysBufferedOnesInOrder) {
    const Identity host = NewPlayer(), guest = NewPlayer(), watcher = NewPlayer(), stranger = NewPlayer();
    Admit("room1", {host.ownId, guest.ownId, watcher.ownId});

    RelayPeer a(host), b(guest);
    ASSERT_EQ(a.Await("lobby")["own_id"], host.ownId);
    ASSERT_FALSE(b.Await("lobby").is_null());
    a.Send({{"op", "create"}, {"room", "room1"}, {"ttl", 180000}});
    ASSERT_EQ(a.Await("created")["host"], host.ownId);
    b.Send({{"op", "create"}, {"room", "room1"}});
    EXPECT_FALSE(b.Await("create_failed").is_null()) << "the room exists";
    b.Send({{"op", "join"}, {"room", "room1"}});
    ASSERT_EQ(b.Await("joined")["host"], host.ownId);
    EXPECT_EQ(a.Await("entered")["member"], guest.ownId);

    // The payload may claim anything; the envelope names the connection's player.
    a.Call(4, "First", {{"sender_id", guest.ownId}});
    a.Call(3, "Hover");
    b.Call(2, "ToHost");
    b.Call(0, "ToAll");
    a.Call(1, "Second");
    for (const std::string& junk : {std::string("{"), std::string("[]"), std::string(R"({"op":"rpc","target":9})"),
                                    std::string(R"({"op":"rpc","target":0,"object":"A","method":"M","param":7})"),
                                    std::string(R"({"op":"join"})"), std::string(R"({"op":"hello"})")}) {
        b.SendText(junk);
    }
    // Only the calls of one sender have an order among themselves.
    const std::vector<Json> atGuest = b.AwaitCalls(4), atHost = a.AwaitCalls(3);
    EXPECT_THAT(Methods(atGuest), testing::UnorderedElementsAre("First", "Hover", "ToAll", "Second"));
    EXPECT_THAT(Methods(atHost), testing::UnorderedElementsAre("ToHost", "ToAll", "Second"));
    const auto at = [](const std::vector<Json>& calls, const std::string& method) {
        const auto found = std::ranges::find_if(calls, [&](const Json& call) { return call["method"] == method; });
        return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
    };
    EXPECT_LT(at(atGuest, "First"), at(atGuest, "Hover"));
    EXPECT_LT(at(atGuest, "Hover"), at(atGuest, "Second"));
    EXPECT_LT(at(atHost, "ToHost"), at(atHost, "ToAll"));
    if (const int first = at(atGuest, "First"); first >= 0) {
        EXPECT_EQ(atGuest[first]["sender"], host.ownId);
        EXPECT_EQ(atGuest[first]["param"], DumpJson({{"sender_id", guest.ownId}})) << "the client judges the claim";
    }
    if (const int toHost = at(atHost, "ToHost"); toHost >= 0) EXPECT_EQ(atHost[toHost]["sender"], guest.ownId);

    // A late member gets every buffered call, in order.
    RelayPeer c(watcher);
    ASSERT_FALSE(c.Await("lobby").is_null());
    c.Send({{"op", "join"}, {"room", "room1"}});
    const Json joined = c.Await("joined");
    EXPECT_EQ(joined["members"], Json::array({host.ownId, guest.ownId}));
    EXPECT_EQ(c.Await("rpc")["method"], "First");
    EXPECT_THAT(Methods(c.AwaitCalls(1)), testing::ElementsAre("Second"));

    // Nobody enters a room without the server's leave, nor speaks before saying who it is.
    RelayPeer d(stranger);
    d.Send({{"op", "join"}, {"room", "room1"}});
    ASSERT_FALSE(d.Await("lobby").is_null());
    d.Send({{"op", "join"}, {"room", "room1"}});
    EXPECT_FALSE(d.Await("join_failed").is_null());
    EXPECT_THAT(Server().With([](Context& context) { return context.Service<RoomRelay>().Members("room1"); }),
                testing::ElementsAre(host.ownId, guest.ownId, watcher.ownId));

    Identity forged = guest;
    forged.uuid = "someone-else";
    RelayPeer e(forged);
    EXPECT_FALSE(e.Await("refused").is_null());
    EXPECT_TRUE(Within(20s, [&] { return e.IsClosed(); }));
}

TEST_F(RoomRelayTest, AnEmptyRoomLastsItsTimeAndAReturningPlayerReplacesItsOldLink) {
    const Identity host = NewPlayer(), guest = NewPlayer();
    Admit("room2", {host.ownId, guest.ownId});
    {
        RelayPeer a(host);
        ASSERT_FALSE(a.Await("lobby").is_null());
        a.Send({{"op", "create"}, {"room", "room2"}, {"ttl", 180000}});
        ASSERT_FALSE(a.Await("created").is_null());
        a.Call(4, "Kept");
    }
    // The server sees the link close in its own time: the room is empty before the clock moves or the guest comes.
    ASSERT_TRUE(Within(20s, [&] { return Members("room2").empty(); }));
    RelayPeer b(guest);
    ASSERT_FALSE(b.Await("lobby").is_null());
    Server().AdvanceClock(170);
    b.Send({{"op", "join"}, {"room", "room2"}});
    ASSERT_FALSE(b.Await("joined").is_null()) << b.Await("join_failed", 10ms);
    EXPECT_EQ(b.Await("rpc")["method"], "Kept") << "a leaving player's calls stay";

    // The host comes back on a new link while the old one is still thought alive.
    RelayPeer a1(host);
    ASSERT_FALSE(a1.Await("lobby").is_null());
    a1.Send({{"op", "join"}, {"room", "room2"}});
    ASSERT_FALSE(a1.Await("joined").is_null());
    RelayPeer a2(host);
    ASSERT_FALSE(a2.Await("lobby").is_null());
    EXPECT_EQ(b.Await("left")["member"], host.ownId);
    a2.Send({{"op", "join"}, {"room", "room2"}});
    ASSERT_FALSE(a2.Await("joined").is_null());
    EXPECT_EQ(a2.Await("rpc")["method"], "Kept") << "its own buffered calls come back to it";
    a2.Call(3, "Live");
    a2.Call(1, "AlsoKept");
    a2.Send({{"op", "sync"}});
    EXPECT_EQ(a2.Await("synced")["own_buffered"], 2) << "the room confirms what it keeps of the player's own";
    EXPECT_THAT(Server().With([](Context& context) { return context.Service<RoomRelay>().Members("room2"); }),
                testing::ElementsAre(guest.ownId, host.ownId));
    EXPECT_TRUE(Within(20s, [&] { return a1.IsClosed(); })) << "the old link is closed";

    // Both leaves are handled before the clock moves on: the room's empty time runs from the last of them.
    for (RelayPeer* peer : {&b, &a2}) {
        peer->Send({{"op", "leave"}});
        peer->Send({{"op", "sync"}});
        ASSERT_FALSE(peer->Await("synced").is_null());
    }
    Server().AdvanceClock(181);
    b.Send({{"op", "join"}, {"room", "room2"}});
    EXPECT_FALSE(b.Await("join_failed").is_null()) << "the room has gone";
}

TEST_F(RoomRelayTest, AMemberThatBeatsAndThenFallsSilentIsLetGoAndItsRoomHearsItLeave) {
    const Identity host = NewPlayer(), guest = NewPlayer(), quiet = NewPlayer();
    Admit("room3", {host.ownId, guest.ownId, quiet.ownId});
    RelayPeer a(host), b(guest), c(quiet);
    for (RelayPeer* peer : {&a, &b, &c}) ASSERT_FALSE(peer->Await("lobby").is_null());
    a.Send({{"op", "create"}, {"room", "room3"}, {"ttl", 180000}});
    ASSERT_FALSE(a.Await("created").is_null());
    for (RelayPeer* peer : {&b, &c}) {
        peer->Send({{"op", "join"}, {"room", "room3"}});
        ASSERT_FALSE(peer->Await("joined").is_null());
    }
    // The guest beats once, as a game does, and then stops with its link open; the host beats on. A member that
    // never beats is held to nothing.
    b.Send({{"op", "beat"}});
    Json left;
    for (const auto end = Clock::now() + 20s; left.is_null() && Clock::now() < end;) {
        a.Send({{"op", "beat"}});
        left = a.Await("left", 100ms);
    }
    ASSERT_FALSE(left.is_null()) << "the guest's silence went unnoticed";
    EXPECT_EQ(left["member"], guest.ownId);
    EXPECT_TRUE(Within(20s, [&] { return b.IsClosed(); })) << "the silent link is let go";
    EXPECT_THAT(Members("room3"), testing::ElementsAre(host.ownId, quiet.ownId));
    EXPECT_FALSE(IsConnected(guest.ownId));
    EXPECT_TRUE(IsConnected(quiet.ownId));
}

TEST_F(RoomRelayTest, APlayerWhoFloodsItsRoomAndNeverReadsIsCutOffWhileTheRoomKeepsBoundedHistory) {
    const Identity flooder = NewPlayer(), joiner = NewPlayer(), bystander = NewPlayer();
    Admit("flood", {flooder.ownId, joiner.ownId});
    Admit("calm", {bystander.ownId});
    RelayPeer calm(bystander);
    ASSERT_FALSE(calm.Await("lobby").is_null());
    calm.Send({{"op", "create"}, {"room", "calm"}});
    ASSERT_FALSE(calm.Await("created").is_null());

    RelayPeer deaf(flooder, RelayPeer::kVersion, {.isReading = false});
    deaf.Send({{"op", "create"}, {"room", "flood"}});
    ASSERT_TRUE(Within(30s, [&] { return Members("flood") == std::vector{flooder.ownId}; }));
    const std::string pad(60'000, 'x');
    // Nearly as much as a room keeps: a late member hears all of it.
    constexpr int kKept = 60;
    static_assert(kKept * 61'000 < RoomRelay::kMaxBufferedBytes);
    for (int n = 0; n < kKept; ++n) deaf.Call(4, "Kept", {{"n", n}, {"pad", pad}});

    // A member who comes later hears the whole history, in order.
    RelayPeer reader(joiner);
    ASSERT_FALSE(reader.Await("lobby").is_null());
    reader.Send({{"op", "join"}, {"room", "flood"}});
    ASSERT_FALSE(reader.Await("joined").is_null());
    const std::vector<Json> replayed = reader.AwaitCalls(kKept);
    ASSERT_EQ(replayed.size(), kKept);
    for (size_t n = 0; n < replayed.size(); ++n) {
        EXPECT_EQ(Json::parse(replayed[n]["param"].get<std::string>())["n"], n);
    }

    // Calls to all come back to the flooder too, which does not read them: far more than it may leave waiting.
    for (int n = 0; n < 5 * static_cast<int>(SocketPeer::kMaxQueuedBytes / pad.size()); ++n) {
        deaf.Call(0, "Echo", {{"pad", pad}});
    }
    for (int n = 0; n < 20; ++n) {
        calm.Call(0, "Ping", {{"n", n}});
        EXPECT_EQ(calm.AwaitCalls(1, kBystanderPatience).size(), 1) << "the bystander is served, call " << n;
    }
    EXPECT_TRUE(Within(20s, [&] { return !IsConnected(flooder.ownId); })) << "the flooder is cut off";
    EXPECT_THAT(Members("flood"), testing::ElementsAre(joiner.ownId));
    calm.Call(0, "After");
    EXPECT_EQ(calm.AwaitCalls(1).size(), 1);
}

TEST_F(RoomRelayTest, APlayerWhoFillsItsRoomIsCutOffAndTheOthersHearOnlyWhatTheRoomKeeps) {
    const Identity flooder = NewPlayer(), member = NewPlayer(), late = NewPlayer();
    Admit("full", {flooder.ownId, member.ownId, late.ownId});
    RelayPeer owner(flooder), heard(member), after(late);
    for (RelayPeer* peer : {&owner, &heard, &after}) ASSERT_FALSE(peer->Await("lobby").is_null());
    owner.Send({{"op", "create"}, {"room", "full"}});
    ASSERT_FALSE(owner.Await("created").is_null());
    heard.Send({{"op", "join"}, {"room", "full"}});
    ASSERT_FALSE(heard.Await("joined").is_null());

    const std::string pad(60'000, 'x');
    const int sent = static_cast<int>(2 * RoomRelay::kMaxBufferedBytes / pad.size());
    for (int n = 0; n < sent; ++n) owner.Call(4, "Kept", {{"n", n}, {"pad", pad}});
    EXPECT_TRUE(Within(20s, [&] { return owner.IsClosed(); })) << "the one who fills the room is cut off";

    // What the member heard live is what the room kept, with nothing left out in between.
    after.Send({{"op", "join"}, {"room", "full"}});
    ASSERT_FALSE(after.Await("joined").is_null());
    // A member's "synced" comes after every call that the room sent it before.
    for (RelayPeer* peer : {&heard, &after}) {
        peer->Send({{"op", "sync"}});
        ASSERT_FALSE(peer->Await("synced").is_null());
    }
    const std::vector<Json> live = heard.Calls(), replayed = after.Calls();
    ASSERT_FALSE(live.empty());
    EXPECT_LT(live.size(), sent);
    EXPECT_EQ(live.size(), replayed.size());
    for (size_t n = 0; n < live.size(); ++n) {
        EXPECT_EQ(Json::parse(live[n]["param"].get<std::string>())["n"], n);
    }
    EXPECT_THAT(Members("full"), testing::ElementsAre(member.ownId, late.ownId));
}

TEST_F(RoomRelayTest, RoomsLeftFullByOnePlayerGiveWayToTheCallsOfABattle) {
    const Identity flooder = NewPlayer(), a = NewPlayer(), b = NewPlayer();
    const std::string pad(60'000, 'x');
    const int perRoom = static_cast<int>(RoomRelay::kMaxBufferedBytes / (pad.size() + 200));
    const int rooms = static_cast<int>(RoomRelay::kMaxAllBufferedBytes / RoomRelay::kMaxBufferedBytes) + 2;
    RelayPeer filler(flooder);
    ASSERT_FALSE(filler.Await("lobby").is_null());
    for (int room = 0; room < rooms; ++room) {
        const std::string name = fmt::format("filled {}", room);
        Admit(name, {flooder.ownId});
        filler.Send({{"op", "create"}, {"room", name}});
        for (int n = 0; n < perRoom; ++n) filler.Call(4, "Kept", {{"pad", pad}});
        filler.Send({{"op", "leave"}});
    }
    filler.Send({{"op", "sync"}});
    ASSERT_FALSE(filler.Await("synced", 90s).is_null());
    EXPECT_FALSE(filler.IsClosed()) << "each room it filled kept all it sent";

    Admit("battle", {a.ownId, b.ownId});
    RelayPeer first(a), second(b);
    for (RelayPeer* peer : {&first, &second}) ASSERT_FALSE(peer->Await("lobby").is_null());
    first.Send({{"op", "create"}, {"room", "battle"}});
    ASSERT_FALSE(first.Await("created").is_null());
    second.Send({{"op", "join"}, {"room", "battle"}});
    ASSERT_FALSE(second.Await("joined").is_null());
    first.Call(4, "Attack", {{"pad", pad}});
    EXPECT_THAT(Methods(second.AwaitCalls(1)), testing::ElementsAre("Attack"));
    EXPECT_FALSE(first.IsClosed());
}

TEST_F(RoomRelayTest, AFaultInAHandlerEndsOnlyItsOwnConnection) {
    const Identity damaged = NewPlayer(), sound = NewPlayer();
    Server().With([&](Context& context) {
        context.db.Run("UPDATE player_rows SET data = '{' WHERE own_id = ? AND name = 'user_data'", damaged.ownId);
        return 0;
    });
    RelayPeer broken(damaged);
    EXPECT_TRUE(Within(30s, [&] { return broken.IsClosed(); }));
    ExpectErrors("handler failed");
    // The ticks that follow would reach the connection if it were left behind.
    std::this_thread::sleep_for(2500ms);

    Admit("after", {sound.ownId});
    RelayPeer healthy(sound);
    ASSERT_FALSE(healthy.Await("lobby").is_null());
    healthy.Send({{"op", "create"}, {"room", "after"}});
    ASSERT_FALSE(healthy.Await("created").is_null());
    healthy.Call(0, "Still");
    EXPECT_THAT(Methods(healthy.AwaitCalls(1)), testing::ElementsAre("Still"));
}

TEST_F(RoomRelayTest, ConnectionsAndLeavesThatComeToNothingLapse) {
    const Identity player = NewPlayer();
    // A stranger who keeps its connection busy but never says who it is.
    websocket::Client stranger("wss://" + CommonDefine::GetServerDomain() + RoomRelay::kPath);
    ASSERT_TRUE(Within(10s, [&] { return stranger.IsOpen(); }));
    stranger.Send("{}");
    Admit("never made", {player.ownId});
    Server().AdvanceClock(RoomRelay::kHelloTime + 1);
    EXPECT_TRUE(Within(20s, [&] { return stranger.IsClosed(); })) << "it never said hello";

    RelayPeer late(player);
    ASSERT_FALSE(late.Await("lobby").is_null());
    Server().AdvanceClock(RoomRelay::kAdmissionTime);
    late.Send({{"op", "create"}, {"room", "never made"}});
    EXPECT_FALSE(late.Await("create_failed").is_null()) << "the leave has lapsed";
}

// Each join to a room not yet made was kept until the room was: one account sent 1.17 million in 40 s, and the room's
// create then entered the joiner once for each of them, holding the lock for 0.77 s.
TEST_F(RoomRelayTest, AFloodOfJoinsToARoomNotYetMadeEntersTheJoinerOnceAndLapsesOnce) {
    const Identity maker = NewPlayer(), eager = NewPlayer();
    Admit("soon", {maker.ownId, eager.ownId});
    Admit("never", {eager.ownId});
    RelayPeer host(maker), joiner(eager);
    for (RelayPeer* peer : {&host, &joiner}) ASSERT_FALSE(peer->Await("lobby").is_null());
    const auto settle = [](RelayPeer& peer) {
        peer.Send({{"op", "sync"}});
        ASSERT_FALSE(peer.Await("synced").is_null());
    };
    for (int n = 0; n < 20'000; ++n) joiner.Send({{"op", "join"}, {"room", "soon"}});
    settle(joiner);

    host.Send({{"op", "create"}, {"room", "soon"}});
    ASSERT_FALSE(host.Await("created").is_null());
    settle(host);
    EXPECT_EQ(host.Await("entered", 10ms)["member"], eager.ownId);
    EXPECT_TRUE(host.Await("entered", 10ms).is_null()) << "entered once";
    settle(joiner);
    EXPECT_FALSE(joiner.Await("joined", 10ms).is_null());
    EXPECT_TRUE(joiner.Await("joined", 10ms).is_null()) << "joined once";
    EXPECT_THAT(Members("soon"), testing::ElementsAre(maker.ownId, eager.ownId));

    // A join that waits in vain is told so once, however often it was sent.
    for (int n = 0; n < 1'000; ++n) joiner.Send({{"op", "join"}, {"room", "never"}});
    settle(joiner);
    Server().AdvanceClock(11);
    EXPECT_FALSE(joiner.Await("join_failed").is_null());
    // Whatever one round of lapses sends goes out before a later answer.
    settle(joiner);
    EXPECT_TRUE(joiner.Await("join_failed", 10ms).is_null()) << "told once";
}

TEST_F(RoomRelayTest, AGuestWhoLeftOrWasSentAwayIsOutOfThePrivateRoom) {
    const Identity host = NewPlayer(), guest = NewPlayer(), other = NewPlayer();
    const auto post = [&](const Identity& sender, const std::string& path, Json param = Json::object()) {
        param["uuid"] = sender.uuid;
        return Server().Post(path, param);
    };
    const std::string roomId = TextAt(post(host, "/battle/private/create_room.php", {{"password", ""}}), "room_id");
    RelayPeer a(host), b(guest), c(other);
    for (RelayPeer* peer : {&a, &b, &c}) ASSERT_FALSE(peer->Await("lobby").is_null());
    a.Send({{"op", "create"}, {"room", roomId}});
    ASSERT_FALSE(a.Await("created").is_null());
    const auto enter = [&](RelayPeer& peer, const Identity& player) {
        ASSERT_FALSE(post(player, "/battle/private/join.php", {{"room_id", roomId}}).contains("error_message"));
        peer.Send({{"op", "join"}, {"room", roomId}});
        ASSERT_FALSE(peer.Await("joined").is_null());
        EXPECT_EQ(a.Await("entered")["member"], player.ownId);
    };

    enter(b, guest);
    post(guest, "/battle/private/leave.php", {{"is_watcher", false}});
    EXPECT_EQ(a.Await("left")["member"], guest.ownId) << "leaving takes the guest out of the realtime room";
    a.Call(3, "Secret");
    // Frames of different connections have no order: the host's call must be in the room before anyone else enters.
    a.Send({{"op", "sync"}});
    ASSERT_FALSE(a.Await("synced").is_null());
    b.Send({{"op", "join"}, {"room", roomId}});
    EXPECT_FALSE(b.Await("join_failed").is_null()) << "and it may not come back";
    EXPECT_TRUE(b.Calls().empty());

    enter(c, other);
    // Only the host sends its guest away.
    c.Call(3, kSendAwayMethod);
    EXPECT_THAT(Methods(a.AwaitCalls(1)), testing::ElementsAre(kSendAwayMethod));
    EXPECT_EQ(post(host, "/battle/private/get_room_data.php")["client_own_id"], other.ownId);
    EXPECT_THAT(Members(roomId), testing::ElementsAre(host.ownId, other.ownId));
    a.Call(3, kSendAwayMethod);
    EXPECT_THAT(Methods(c.AwaitCalls(1)), testing::ElementsAre(kSendAwayMethod)) << "the guest still hears why";
    EXPECT_EQ(a.Await("left")["member"], other.ownId);
    EXPECT_EQ(post(host, "/battle/private/get_room_data.php")["client_own_id"], 0) << "the seat is free";
    c.Send({{"op", "join"}, {"room", roomId}});
    EXPECT_FALSE(c.Await("join_failed").is_null());
    EXPECT_THAT(Members(roomId), testing::ElementsAre(host.ownId));
}

/// 100 rooms of two, each player sending 5 calls a second for 30 s.
TEST_F(RoomRelayTest, HoldsAHundredBusyRoomsWithoutLosingOrReorderingACall) {
    constexpr int kRooms = 100;
    constexpr int kCallsPerSecond = 5;
    constexpr int kSeconds = 30;
    // Every account first: making one holds the server's thread, and a link opened meanwhile could time out.
    std::vector<Identity> players;
    for (int room = 0; room < kRooms; ++room) {
        const Identity host = NewPlayer(), guest = NewPlayer();
        Admit("load" + std::to_string(room), {host.ownId, guest.ownId});
        players.push_back(host);
        players.push_back(guest);
    }
    // The links open a few at a time. Each gives up when its handshake takes over ten seconds, and the server shakes
    // hands on its one thread: on a busy machine two hundred at once could outwait that.
    constexpr size_t kOpenAtOnce = 10;
    std::vector<std::unique_ptr<RelayPeer>> peers;
    for (size_t first = 0; first < players.size(); first += kOpenAtOnce) {
        const size_t last = std::min(first + kOpenAtOnce, players.size());
        for (size_t index = first; index < last; ++index) peers.push_back(std::make_unique<RelayPeer>(players[index]));
        for (size_t index = first; index < last; ++index) {
            ASSERT_FALSE(peers[index]->Await("lobby").is_null()) << "peer " << index;
        }
    }
    for (int room = 0; room < kRooms; ++room) {
        RelayPeer& host = *peers[2 * room];
        RelayPeer& guest = *peers[2 * room + 1];
        host.Send({{"op", "create"}, {"room", "load" + std::to_string(room)}, {"ttl", 180000}});
        ASSERT_FALSE(host.Await("created").is_null());
        guest.Send({{"op", "join"}, {"room", "load" + std::to_string(room)}});
        ASSERT_FALSE(guest.Await("joined").is_null());
    }

    std::vector<std::vector<int>> received(peers.size());
    const auto take = [&] {
        for (size_t index = 0; index < peers.size(); ++index) {
            for (const Json& call : peers[index]->Calls()) {
                received[index].push_back(Json::parse(call["param"].get<std::string>())["n"]);
            }
        }
    };
    const auto start = Clock::now();
    for (int tick = 0; tick < kCallsPerSecond * kSeconds; ++tick) {
        for (const auto& peer : peers) peer->Call(4, "Step", {{"n", tick}});
        std::this_thread::sleep_until(start + tick * 1000ms / kCallsPerSecond);
        take();
    }
    // The last calls may still queue on a busy machine; the limit only bounds a failing run.
    const auto end = Clock::now() + 60s;
    const auto isComplete = [&] {
        return std::ranges::all_of(received,
                                   [](const auto& list) { return list.size() >= kCallsPerSecond * kSeconds; });
    };
    while (!isComplete() && Clock::now() < end) {
        std::this_thread::sleep_for(10ms);
        take();
    }
    std::vector<int> expected(kCallsPerSecond * kSeconds);
    std::iota(expected.begin(), expected.end(), 0);
    for (size_t index = 0; index < peers.size(); ++index) {
        ASSERT_EQ(received[index], expected) << "peer " << index;
    }
}

}  // namespace
}  // namespace veltrune::server
