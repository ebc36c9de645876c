#include "engine/crypto/crypto.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

/// Players whose calls name the installation they come from, as the game's User-Agent does, or one that is not theirs.
class InstallationsTest : public GameTest {
protected:
    InstallationsTest() { Start(""); }

    struct Played {
        Identity identity;
        std::string deviceId;
    };

    Played NewPlayer(const std::string& password = "abc123") {
        const Identity identity = Server().With([](Context& server) { return CreateVeteran(server); });
        Server().Post("/user/pass_conf.php", {{"uuid", identity.uuid}, {"password", password}});
        return {identity, crypto::NewGuid()};
    }

    /// A call of `identity`'s that names `deviceId` as its installation.
    static void CallFrom(const Identity& identity, const std::string& deviceId) {
        ApiPeer peer(identity);
        peer.SetUserAgent(fmt::format("veltrune/1.0(Test Phone; Linux)/QUORVANT_UA/Android/veltrune_ver1:x:{}:{}",
                                      deviceId, identity.ownId));
        ASSERT_FALSE(peer.Post("/base/set_access_data.php").is_null());
    }

    std::optional<std::string> KeptFor(const std::string& deviceId) {
        const auto kept = Server().FindKeptAccount(deviceId);
        return kept ? std::optional(kept->playerId) : std::nullopt;
    }
};

TEST_F(InstallationsTest, ACallCannotTakeAnotherAccountsInstallation) {
    const Played victim = NewPlayer();
    const Played stranger = NewPlayer();
    CallFrom(victim.identity, victim.deviceId);
    CallFrom(stranger.identity, stranger.deviceId);
    Server().AdvanceClock(60);
    // The stranger's calls name the victim's installation as their own.
    CallFrom(stranger.identity, victim.deviceId);
    EXPECT_EQ(KeptFor(victim.deviceId), victim.identity.playerId);
    EXPECT_EQ(KeptFor(stranger.deviceId), stranger.identity.playerId);

    // A new account made on the victim's installation, which the server's own process vouches for, is kept there.
    const Played anew = NewPlayer();
    Server().KeepInstallation(victim.deviceId, anew.identity.ownId);
    EXPECT_EQ(KeptFor(victim.deviceId), anew.identity.playerId);
}

TEST_F(InstallationsTest, AnAccountMovedAwayIsOfferedToNoInstallationThatPlayedIt) {
    const Played player = NewPlayer("abc123");
    CallFrom(player.identity, player.deviceId);
    ASSERT_EQ(KeptFor(player.deviceId), player.identity.playerId);

    const Json moved =
        ApiPeer().Post("/transfer/conf.php", {{"player_id", player.identity.playerId}, {"password", "abc123"}});
    ASSERT_EQ(TextAt(moved, "transfer"), "1");
    EXPECT_EQ(KeptFor(player.deviceId), std::nullopt) << "before the new device's first call";

    // Once the new device calls, it is the installation that the account was last played on.
    const std::string newDevice = crypto::NewGuid();
    Identity movedIdentity = player.identity;
    movedIdentity.uuid = TextAt(moved, "uuid");
    CallFrom(movedIdentity, newDevice);
    EXPECT_EQ(KeptFor(newDevice), player.identity.playerId);

    // Taken back, it stays with the installation that took it.
    ASSERT_TRUE(Server().TakeBackAccount(newDevice).has_value());
    EXPECT_EQ(KeptFor(newDevice), player.identity.playerId);
}

}  // namespace
}  // namespace veltrune::server
