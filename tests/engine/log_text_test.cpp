#include <gtest/gtest.h>

#include <string>

#include "engine/base/log_text.h"

namespace veltrune {
namespace {

// What a client sends must not end the line, act on the operator's terminal, hide how the rest reads, or pass itself
// off as the end of the quoted text.
TEST(LogTextTest, AClientsTextIsOnePlainQuotedLine) {
    const struct {
        std::string sent;
        std::string logged;
    } cases[] = {
        {"ルーム1", R"("ルーム1")"},
        {"a\nerror: b\r", R"("a\x0aerror: b\x0d")"},
        {"\x1b[2J\x07", R"("\x1b[2J\x07")"},
        {"ad\u200bmin\u202eabc\ufeff", R"("ad\u200bmin\u202eabc\ufeff")"},
        {"\U000E0041", R"("\U000e0041")"},
        {"Bob\uFE00\U000E0100", R"("Bob\ufe00\U000e0100")"},
        {"\U0001F600\uE000\U0010FFFF", R"("😀\ue000\U0010ffff")"},
        {R"(x": not admitted \)", R"("x\": not admitted \\")"},
        {"\xff\xc3(\xed\xa0\x80", R"("\xff\xc3(\xed\xa0\x80")"},
        {std::string(70, 'a'), "\"" + std::string(64, 'a') + "...(70 bytes)\""},
    };
    for (const auto& [sent, logged] : cases) EXPECT_EQ(Quoted(sent), logged) << sent;
    EXPECT_EQ(Plain("the digest \"x\" does not match\n"), R"(the digest "x" does not match\x0a)");
}

}  // namespace
}  // namespace veltrune
