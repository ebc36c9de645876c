#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

using enum ServerReturnCode;

constexpr int64_t kDay = DateTime::kSecondsPerDay;

/// A player who asks for a deck code after each edit of a deck, over the network, beside another who shares one deck.
class DeckCodeFloodTest : public GameTest {
protected:
    DeckCodeFloodTest() {
        Start("");
        _flooder = NewPlayer();
        _sharer = NewPlayer();
        _copier = NewPlayer();
    }

    Identity NewPlayer() {
        return Server().With([](Context& server) { return CreateVeteran(server); });
    }

    static std::string CodeOf(const Identity& player) {
        const ApiPeer::Reply reply = ApiPeer(player).Call("/deck/create_code.php", {{"deck_no", 1}});
        EXPECT_EQ(reply.code, kSuccess);
        return TextAt(reply.payload, "code");
    }

    /// What the copier is told of a code: "empty" when the server knows no such code, "expired", or "kept".
    std::string Look(const std::string& code) const {
        const Json reply = ApiPeer(_copier).Post("/deck/create_from_code.php", {{"code", code}});
        if (reply.is_null()) return "refused";
        if (NumberAt<int>(reply, "empty") == 1) return "empty";
        return NumberAt<int>(reply, "time_limit") == 1 ? "expired" : "kept";
    }

    Identity _flooder, _sharer, _copier;
};

TEST_F(DeckCodeFloodTest, AFloodOfCodesKeepsAFewOfTheFloodersAndExpiredCodesGoInTime) {
    const std::string shared = CodeOf(_sharer);
    EXPECT_EQ(CodeOf(_sharer), shared) << "the same deck shared again keeps its code";

    std::vector<std::string> flood;
    for (int edit = 0; edit < 45; ++edit) {
        ASSERT_EQ(ApiPeer(_flooder)
                      .Call("/deck/deck_name_conf.php", {{"deck_no", 1}, {"name", fmt::format("山札{}", edit)}})
                      .code,
                  kSuccess);
        flood.push_back(CodeOf(_flooder));
    }
    int kept = 0;
    for (const std::string& code : flood) kept += Look(code) == "kept" ? 1 : 0;
    EXPECT_EQ(kept, 2 * SettingMax::kUserDeck) << "of the flooder's " << flood.size() << " codes";
    EXPECT_EQ(Look(flood.back()), "kept");
    EXPECT_EQ(Look(shared), "kept") << "another player's code outlives the flood";

    // An expired code says so for as long again as it lived, and is then no code at all.
    Server().AdvanceClock(31 * kDay);
    EXPECT_EQ(Look(shared), "expired");
    Server().AdvanceClock(30 * kDay);
    CodeOf(_sharer);
    EXPECT_EQ(Look(shared), "empty");
    EXPECT_EQ(Look(flood.back()), "empty");
}

}  // namespace
}  // namespace veltrune::server
