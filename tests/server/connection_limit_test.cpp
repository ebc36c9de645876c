#include "server/guards/connection_limit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veltrune::server {
namespace {

/// A room of 20: one address holds some known sockets, two per account as a player keeps its relay and presence, and
/// another address holds the rest, every one of them a call being served.
struct FullRoom {
    explicit FullRoom(int accounts) {
        for (int account = 1; account <= accounts; ++account) {
            for (int socket = 0; socket < 2; ++socket) {
                auto& slot = known.emplace_back(limit.Take(kPlayers, [this] { ++cut; }));
                slot->MarkHeard();
                slot->MarkShaken();
                slot->MarkKnown(static_cast<uint32_t>(account));
            }
        }
        while (limit.Open() < 20) {
            busy.push_back(limit.Take(kCrowd, [] {}));
            busy.back()->MarkBusy();
        }
    }

    static constexpr const char* kPlayers = "10.0.0.1";
    static constexpr const char* kCrowd = "10.0.0.2";
    ConnectionLimit limit{{.overall = 20, .perAddress = 20, .atDoor = 4}};
    int cut = 0;
    std::vector<std::shared_ptr<ConnectionLimit::Slot>> known;
    std::vector<std::shared_ptr<ConnectionLimit::Slot>> busy;
};

// A newcomer of a third address, the room full, cut a player's relay or presence socket whenever its address held two
// more than the newcomer's, however few that was beside the room.
TEST(ConnectionLimitTest, AKnownSocketGivesWayToAnotherAddressOnlyWhenItsAddressHoldsMoreThanAnEvenShare) {
    struct Row {
        const char* name;
        int accounts;
        bool isCut;
    };
    for (const auto& [name, accounts, isCut] : {
             Row{"one player holds its two sockets", 1, false},
             Row{"three players hold theirs, an even share", 3, false},
             Row{"eight accounts hold theirs", 8, true},
         }) {
        SCOPED_TRACE(name);
        FullRoom room(accounts);
        const std::shared_ptr<ConnectionLimit::Slot> newcomer = room.limit.Take("10.0.0.3", [] {});
        EXPECT_EQ(newcomer != nullptr, isCut);
        EXPECT_EQ(room.cut, isCut ? 1 : 0);
    }
}

}  // namespace
}  // namespace veltrune::server
