#include <chrono>
#include <optional>

#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"
#include "support/relay_peer.h"
#include "support/test_mount.h"

namespace veltrune::server {
namespace {

using enum ServerReturnCode;

/// The server's folder on a disk of its own, which the test fills and empties while players call over the network.
class FullDiskTest : public GameTest {
protected:
    void SetUp() override {
        if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        // Laid before the server starts, so that its threads write to it.
        _disk.emplace(TestMount::SmallDisk(DataFolder() / "Server", 16 << 20));
        Start("");
        Server();
    }

    std::optional<TestMount> _disk;
};

// A registration or a private room that the disk could not keep was undone, but counted all the same: once the disk
// had room again, the player who had tried was held back as if it had made ten accounts or twenty rooms.
TEST_F(FullDiskTest, CallsThatTheDiskCouldNotKeepCountForNothingOnceThereIsRoom) {
    const Identity host = Server().With([](Context& server) { return CreateVeteran(server); });
    const struct {
        const char* path;
        Json param;
        ApiPeer caller;
        int tries;
    } calls[] = {
        {"/user/regist_conf.php", Json::object(), ApiPeer(), 12},
        {"/battle/private/create_room.php", {{"password", ""}}, ApiPeer(host), 22},
    };
    _disk->Fill();
    for (const auto& [path, param, caller, tries] : calls) {
        for (int attempt = 0; attempt < tries; ++attempt) {
            const ApiPeer::Reply reply = caller.Call(path, param);
            ASSERT_EQ(reply.code, kMainte) << path;
            EXPECT_THAT(reply.text, testing::HasSubstr("空き容量")) << path << " #" << attempt;
        }
    }
    _disk->Empty();
    for (const auto& [path, param, caller, tries] : calls) {
        const ApiPeer::Reply reply = caller.Call(path, param);
        EXPECT_EQ(reply.code, kSuccess) << path << ": " << reply.text;
        EXPECT_FALSE(reply.payload.contains("error_message")) << path << ": " << reply.text;
    }
    ExpectErrors("The server failed on ");
}

// A guest's leave that the disk could not keep was undone in the database but not in the realtime room: the guest
// was told that nothing had happened, and was out of the room all the same.
TEST_F(FullDiskTest, ALeaveThatTheDiskCouldNotKeepLeavesTheGuestInTheRealtimeRoom) {
    const Identity host = Server().With([](Context& server) { return CreateVeteran(server); });
    const Identity guest = Server().With([](Context& server) { return CreateVeteran(server); });
    const std::string roomId =
        TextAt(ApiPeer(host).Post("/battle/private/create_room.php", {{"password", ""}}), "room_id");
    ASSERT_FALSE(ApiPeer(guest).Post("/battle/private/join.php", {{"room_id", roomId}}).contains("error_message"));
    RelayPeer a(host), b(guest);
    for (RelayPeer* peer : {&a, &b}) ASSERT_FALSE(peer->Await("lobby").is_null());
    a.Send({{"op", "create"}, {"room", roomId}});
    ASSERT_FALSE(a.Await("created").is_null());
    b.Send({{"op", "join"}, {"room", roomId}});
    ASSERT_FALSE(b.Await("joined").is_null());
    ASSERT_EQ(a.Await("entered")["member"], guest.ownId);

    _disk->Fill();
    const ApiPeer::Reply refused = ApiPeer(guest).Call("/battle/private/leave.php", {{"is_watcher", false}});
    EXPECT_EQ(refused.code, kMainte);
    EXPECT_TRUE(a.Await("left", std::chrono::seconds(2)).is_null()) << "the guest is still in the room";
    _disk->Empty();
    EXPECT_EQ(ApiPeer(guest).Call("/battle/private/leave.php", {{"is_watcher", false}}).code, kSuccess);
    EXPECT_EQ(a.Await("left")["member"], guest.ownId);
    ExpectErrors("The server failed on /battle/private/leave.php");
}

}  // namespace
}  // namespace veltrune::server
