/*
 * Compares ParseJson with the library's own parser through the dumped text, so member order counts
 * as well as values. Text that is malformed or nested too deep must give an empty optional.
 */
#include "engine/base/json.h"

#include <gtest/gtest.h>

namespace veltrune {
namespace {

TEST(JsonTest, ReadsWhatTheLibraryReadsInTheSameOrder) {
    // The integers reach both ends of the 64-bit range, where a detour through double would lose
    // digits.
    const char* kTexts[] = {
        R"({"b":1,"a":[true,false,null],"c":{"z":"","y":{"x":[[],{}]}}})",
        R"([-12,18446744073709551615,9223372036854775807,-9223372036854775808,1.5e3,-0.25,0])",
        R"({"text":"tab\there \"quoted\" \\ \/ \u00e9\u3042 \ud83c\udccf","empty":""})",
        R"( {"spaced" :  [ 1 , 2 ] } )",
        R"("top-level text")",
        "42",
        "null",
        R"({"0":{"id":"1","name":"a"},"1":{"id":"2","name":"b"},"10":{"id":"3"}})",
    };
    for (const char* text : kTexts) {
        const std::optional<Json> read = ParseJson(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(DumpJson(*read), DumpJson(Json::parse(text))) << text;
    }
}

TEST(JsonTest, ARepeatedNameKeepsItsFirstPlaceAndTakesTheLastValue) {
    const std::optional<Json> read = ParseJson(R"({"a":1,"b":2,"a":{"c":3},"b":[4]})");
    ASSERT_TRUE(read);
    EXPECT_EQ(DumpJson(*read), R"({"a":{"c":3},"b":[4]})");

    // A wide object finds its names another way, and must agree.
    std::string wide = "{";
    // Each name comes twice: m3 gets 3, then 23, and the object below replaces both, leaving 20
    // members.
    for (int member = 0; member < 40; ++member) wide += fmt::format(R"("m{}":{},)", member % 20, member);
    // Also supplies the member that the loop's trailing comma needs. The inner m3 must not be
    // taken for the outer one.
    wide += R"("m3":{"m3":"inner"}})";
    const std::optional<Json> wideRead = ParseJson(wide);
    ASSERT_TRUE(wideRead);
    EXPECT_EQ(DumpJson(*wideRead), DumpJson(Json::parse(wide)));
    EXPECT_EQ(wideRead->size(), 20u);
}

TEST(JsonTest, TextNestedDeeperThanAnyOfOursGivesNothing) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(ParseJson(nested(64)));
    EXPECT_FALSE(ParseJson(nested(65)));
    EXPECT_FALSE(ParseJson(nested(100'000)));
    // Objects count as levels too: one object around 64 arrays makes 65.
    EXPECT_FALSE(ParseJson(R"({"a":)" + nested(64) + "}"));
}

TEST(JsonTest, MalformedTextGivesNothing) {
    // A complete value followed by more text, as in "[1]]", is refused as a whole.
    for (const char* text : {"", " ", "{", R"({"a":})", R"({"a":1,})", "[1,2", "[1]]", "{} {}", "nul", "'a'",
                             R"("unterminated)", R"({"a" 1})", R"("\x")", "01", "[1,,2]"}) {
        EXPECT_FALSE(ParseJson(text)) << text;
    }
}

}  // namespace
}  // namespace veltrune
