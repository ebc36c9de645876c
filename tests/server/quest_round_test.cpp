#include "server/player/player.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

/// A player on a server whose database an older build made, which kept no round with a quest's record.
class QuestRoundTest : public GameTest {
protected:
    QuestRoundTest() {
        Start("");
        _me = Server().With([](Context& server) { return CreateVeteran(server); });
        _peer = ApiPeer(_me.uuid);
    }

    /// Stores a received quest as the older build did.
    void StoreReceivedAsBefore(int64_t questId) {
        const PlayerTable olderQuest("quest", {"quest_id"}, {{"quest_id", 0}, {"progress", 0}, {"is_received", 0}});
        Server().With([&](Context& server) {
            Call call{server, server.db, server.Now(), Json::object()};
            Player(call, _me.ownId).Set(olderQuest, questId, {{"progress", 1}, {"is_received", true}});
        });
    }

    /// The state of each quest of a list as the player is told it; 0 for one the list leaves out.
    std::map<int64_t, int> Listed(bool isSpecial, std::initializer_list<int64_t> questIds) const {
        const Json list = _peer.Post("/quest/get_list.php", {{"is_special", isSpecial ? 1 : 0}});
        EXPECT_TRUE(list.is_object());
        std::map<int64_t, int> states;
        for (const int64_t id : questIds) {
            const std::string key = std::to_string(id);
            states[id] = list.contains(key) ? std::stoi(TextAt(list.at(key), "state")) : 0;
        }
        return states;
    }

    Identity _me;
    ApiPeer _peer;
};

TEST_F(QuestRoundTest, AnOlderRecordOfASpecialQuestHoldsForTheRoundItIsFoundInAndNormalQuestsStayDone) {
    constexpr int kOrder = static_cast<int>(QuestUserState::kOrder);
    const DateTime wednesday(2026, 12, 30, 15, 0, 0);
    Server().SetNow(wednesday.ToUnixTime());
    StoreReceivedAsBefore(101);
    StoreReceivedAsBefore(1);

    using States = std::map<int64_t, int>;
    // Received ones are left out of the lists; 102 shows what an open one looks like.
    EXPECT_EQ(Listed(true, {101, 102}), (States{{101, 0}, {102, kOrder}}));
    EXPECT_NE(_peer.Call("/quest/recieve.php", {{"quest_id", 101}}).code, ServerReturnCode::kSuccess);
    Server().SetNow(wednesday.AddDays(4).ToUnixTime());
    EXPECT_EQ(Listed(true, {101, 102}), (States{{101, 0}, {102, kOrder}})) << "the same round";

    Server().SetNow(wednesday.AddDays(14).ToUnixTime());
    EXPECT_EQ(Listed(true, {101, 102}), (States{{101, kOrder}, {102, kOrder}})) << "the next round";
    const Json list = _peer.Post("/quest/get_list.php", {{"is_special", 1}});
    EXPECT_EQ(TextAt(list.at("101"), "progress"), "0");
    EXPECT_EQ(Listed(false, {1}), (States{{1, 0}})) << "a normal quest is done once and for all";
}

}  // namespace
}  // namespace veltrune::server
