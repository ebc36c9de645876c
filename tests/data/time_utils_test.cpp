#include "data/time_utils.h"

#include <gtest/gtest.h>

namespace veltrune {
namespace {

TEST(DateTime, ReadsOnlyRealDatesAndSurvivesTheRoundTrip) {
    for (const char* text : {"2024-02-29 23:59:59", "1969-12-31 00:00:01"}) {
        EXPECT_EQ(DateTime::FromUnixTime(DateTime::Parse(text).ToUnixTime()).ToString(), text);
    }
    for (const char* text :
         {"", "2023-02-29 00:00:00", "2023-01-01 24:00:00", "2023-1-1 0:0:0", "2023-01-01 00:00:00Z"}) {
        EXPECT_THROW(DateTime::Parse(text), std::invalid_argument) << text;
    }
}

TEST(TimeUtils, WritesDatesAndRemainingTimes) {
    EXPECT_EQ(TimeUtils::DateTimeToString({2018, 4, 5, 9, 7, 3}, TimeUtils::DateTimeStringKind::kInMinutes),
              "2018/04/05 09:07");
    const std::pair<int64_t, const char*> cases[] = {
        {86399, "23:59"}, {86400, "1日"}, {86401, "2日"}, {59, "00:00"}, {-61, "00:-01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeUtils::MakeRemainingTimeString(seconds), text);
}

TEST(TimeUtils, FindsTheEndsOfDaysAndMonths) {
    EXPECT_EQ(TimeUtils::CalcLoginBonusRange({2024, 3, 1, 4, 59, 59}).beganOn, DateTime(2024, 2, 29, 5));
    EXPECT_EQ(TimeUtils::CalcLoginBonusRange({2024, 3, 1, 5}).endedOn, DateTime(2024, 3, 2, 4, 59, 59));
    EXPECT_EQ(TimeUtils::LastDayInMonth(2024, 12), DateTime(2024, 12, 31));
}

}  // namespace
}  // namespace veltrune
