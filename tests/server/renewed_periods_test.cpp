/*
 * Sets a local server's clock to chosen moments, fetches master tables from it and checks the
 * dates in the rows that come back. Serve does the request and the unpacking, RowWith picks one
 * row out of the result, and the tests compare what is served on both sides of a period's last
 * second or from one season to the next. Within a test the server is shared, so its clock stays
 * where the last Serve put it.
 */
#include "engine/base/text.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/storage.h"
#include "server/master_data.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

/// The content's own tables, as the server sends them at a given time.
class RenewedPeriodsTest : public testing::Test {
protected:
    RenewedPeriodsTest()
        : _server({.dataFolder = _folder.Path(),
                   .contentFolder = Storage::ContentPath() + "/server",
                   .keyFolder = Storage::ContentPath() + "/../test-keys"}) {}

    struct Served {
        std::string updateTime;
        Json rows;
    };
    // The reply nests JSON: the table's member is a string of JSON, whose "r" holds the payload in
    // Base64. The payload is an object of rows under number keys, with "update_time" beside them.
    // Since each call sets the clock, the next case can go back to Wednesday after the last one
    // ran past its period.
    Served Serve(const std::string& table, DateTime when) {
        _server.SetNow(when.ToUnixTime());
        const Json reply = _server.Post("/base/master/get_master_data.php", {{"list", table}});
        const Json entry = Json::parse(reply.at(table).get<std::string>());
        Json payload = Json::parse(crypto::Base64Decode(TextAt(entry, "r")));
        // Braced initializers are evaluated left to right, so the update time is read before the
        // payload is moved from.
        return {TextAt(payload, "update_time"), std::move(payload)};
    }
    /// The served row whose key column has that value.
    static Json RowWith(const Json& rows, const std::string& column, const std::string& value) {
        // The payload's "update_time" is a string among the rows, hence the is_object check. The
        // match is returned as a copy, so the rows may belong to a temporary Served.
        for (const auto& [index, row] : rows.items()) {
            if (row.is_object() && TextAt(row, column) == value) return row;
        }
        return nullptr;
    }

    // Declared before _server, as members are built in this order and the server is given the
    // folder's path. The folder is also destroyed after it.
    TempFolder _folder;
    LocalServer _server;
};

TEST_F(RenewedPeriodsTest, LimitedRowsRunForPeriodsOfTheirLengthThatTheClockRenews) {
    struct Case {
        const char* table;
        const char* key;
        const char* id;
        int days;
        const char* start;
        const char* end;
    };
    // A Wednesday afternoon: every period begins on a Monday as the day turns at 05:00.
    const DateTime wednesday(2026, 12, 30, 15, 0, 0);
    const Case kCases[] = {
        {"gacha_campaign_master", "gacha_campaign_id", "1", 7, "2026-12-28 05:00:00", "2027-01-04 04:59:59"},
        {"event_master", "event_id", "1", 14, "2026-12-28 05:00:00", "2027-01-11 04:59:59"},
        {"gacha_master", "gacha_id", "13", 14, "2026-12-28 05:00:00", "2027-01-11 04:59:59"},
        {"banner_master", "banner_id", "3", 14, "2026-12-28 05:00:00", "2027-01-11 04:59:59"},
        {"special_quest_master", "special_id", "1", 14, "2026-12-28 05:00:00", "2027-01-11 04:59:59"},
        {"sleeve_shop_master", "item_id", "2002", 28, "2026-12-28 05:00:00", "2027-01-25 04:59:59"},
        {"deck_shop_master", "item_id", "1015", 28, "2026-12-28 05:00:00", "2027-01-25 04:59:59"},
        {"campaign_login_bonus_master", "campaign_id", "1", 28, "2026-12-28 05:00:00", "2027-01-25 04:59:59"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.table);
        const Served now = Serve(c.table, wednesday);
        const Json row = RowWith(now.rows, c.key, c.id);
        ASSERT_TRUE(row.is_object());
        EXPECT_EQ(TextAt(row, "start_date"), c.start);
        EXPECT_EQ(TextAt(row, "end_date"), c.end);

        // The last second of the period still serves it; the next one begins a new period.
        const DateTime end = DateTime::Parse(c.end);
        EXPECT_EQ(TextAt(RowWith(Serve(c.table, end).rows, c.key, c.id), "end_date"), c.end);
        const Served next = Serve(c.table, end.AddSeconds(1));
        const Json renewed = RowWith(next.rows, c.key, c.id);
        // For the 7-day row, one second past 2027-01-04 04:59:59 gives a start of 05:00:00 that
        // day, and seven days added to the old end give 2027-01-11 04:59:59.
        EXPECT_EQ(TextAt(renewed, "start_date"), end.AddSeconds(1).ToString());
        EXPECT_EQ(TextAt(renewed, "end_date"), end.AddDays(c.days).ToString());
        // So that a client which keeps the table fetches it again.
        EXPECT_NE(next.updateTime, now.updateTime);
    }
    // Rows without an end are left as they are, and past the end of the content everything limited has closed.
    EXPECT_EQ(TextAt(RowWith(Serve("banner_master", wednesday).rows, "banner_id", "1"), "end_date"), kNoDate);
    const Json last = RowWith(Serve("event_master", DateTime(2100, 1, 1)).rows, "event_id", "1");
    EXPECT_LT(DateTime::Parse(TextAt(last, "end_date")), DateTime(2100, 1, 1));
}

TEST_F(RenewedPeriodsTest, EachSeasonOfFourWeeksHasANumberOfItsOwnAndItsRewards) {
    const DateTime wednesday(2026, 12, 30, 15, 0, 0);
    for (int passed = 0; passed < 3; ++passed) {
        const DateTime when = wednesday.AddDays(28 * passed);
        const Json seasons = Serve("season_master", when).rows;
        ASSERT_EQ(seasons.size(), 2u) << "one season and the update time";
        const Json season = seasons.at("0");
        // Seasons 2, 3 and 4 are expected, starting on 2026-12-28, 2027-01-25 and 2027-02-22.
        const std::string number = std::to_string(2 + passed);
        EXPECT_EQ(TextAt(season, "season_no"), number);
        EXPECT_EQ(TextAt(season, "start_date"), DateTime(2026, 12, 28, 5, 0, 0).AddDays(28 * passed).ToString());
        EXPECT_EQ(TextAt(season, "end_date"), DateTime(2027, 1, 25, 4, 59, 59).AddDays(28 * passed).ToString());

        int rewards = 0;
        // Held in a variable because items() refers to the Json it is called on, and a temporary
        // might not outlive the loop's first line.
        const Json rewardRows = Serve("season_reward_master", when).rows;
        for (const auto& [index, reward] : rewardRows.items()) {
            if (!reward.is_object()) continue;
            EXPECT_EQ(TextAt(reward, "season_no"), number);
            ++rewards;
        }
        EXPECT_EQ(rewards, 8);
    }
}

}  // namespace
}  // namespace veltrune::server
