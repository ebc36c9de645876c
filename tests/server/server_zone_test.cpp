#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/master/gacha_master.h"
#include "data/master/master_sets.h"
#include "data/master/quest_master.h"
#include "engine/transport/server_profile.h"
#include "support/game_test.h"
#include "support/server_process.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

/// Puts this process in another time zone for as long as it lives.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (_old) {
            setenv("TZ", _old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> _old;
};

constexpr int64_t kDay = DateTime::kSecondsPerDay;
constexpr int64_t kQuestTurn = 5 * DateTime::kSecondsPerHour;
/// The first pack's sale began at 2020-01-01 00:00:00 on the server's clock, which keeps UTC.
constexpr uint32_t kPack = 11;
constexpr int64_t kPackStart = 1'577'836'800;

struct Zone {
    const char* what;
    const char* tz;
};

class ServerZoneTest : public GameTest, public testing::WithParamInterface<Zone> {
protected:
    TempFolder serverData;
};

// A server in UTC wrote its dates as its clock showed them and the player's client read them as its own: in Tokyo the
// daily quests' change came nine hours late, in Los Angeles a day was shown where hours were left, and the shop's
// dates were the server's clock, unmarked.
TEST_P(ServerZoneTest, TheServersDatesAreTheSameMomentsOnThePlayersClock) {
    ServerProcess server(serverData.Path(), {.environment = {{"TZ", "UTC"}}});
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const ScopedZone zone(GetParam().tz);
    UseServer(ServerProfile::Load(serverData.Path() / "profile.json"));
    Start("");
    DataManager::Instance().RegistConfRequest();
    ASSERT_TRUE(FinishRequests());

    std::vector<DailyQuestMaster::QuestListValue> quests;
    DateTime nextChange;
    DailyQuestMaster::GetListRequest([&](const auto& list, DateTime next) { quests = list; });
    ASSERT_TRUE(FinishRequests());
    ASSERT_FALSE(quests.empty());
    DailyQuestMaster::ChangeRequest(quests.front().GetUID(), [&](const auto&, DateTime next) { nextChange = next; });
    ASSERT_TRUE(FinishRequests());
    // The server's quest day turns at 05:00 on its own clock.
    const int64_t now = std::time(nullptr);
    const int64_t tomorrow = (now - kQuestTurn) / kDay * kDay + kDay + kQuestTurn;
    EXPECT_EQ(quests.front().GetDate().ToUnixTime(), tomorrow) << quests.front().GetDate().ToString();
    EXPECT_EQ(nextChange.ToUnixTime(), tomorrow) << nextChange.ToString();

    MasterSets::RequestHome();
    ASSERT_TRUE(FinishRequests());
    const auto pack = GachaMaster::Instance().GetValueFromPrimaryKey(kPack);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->_startDate.ToUnixTime(), kPackStart) << pack->_startDate.ToString();
    EXPECT_TRUE(pack->IsOnTime());
}

INSTANTIATE_TEST_SUITE_P(Each, ServerZoneTest,
                         testing::Values(Zone{"tokyo", "Asia/Tokyo"}, Zone{"los_angeles", "America/Los_Angeles"},
                                         Zone{"utc", "UTC"}),
                         [](const testing::TestParamInfo<Zone>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace veltrune
