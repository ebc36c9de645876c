/*
 * Feeds small scripts to the scenario reader and checks the commands it returns, or that it
 * throws.
 */
#include "scenes/story/scenario/scenario_data.h"

#include <gtest/gtest.h>

#include "engine/base/text.h"

namespace veltrune {
namespace {

// The second scene is there to be ignored: a clearAll in the result would mean that the reader
// went too far.
std::vector<ScenarioEffect::Command> Read(const std::string& commands) {
    return ScenarioData::ReadXml("<root><scene>" + commands + "</scene><scene><clearAll/></scene></root>")
        .GetSceneData();
}

TEST(ScenarioDataTest, ReadsTheFirstSceneAtAnyDepthAndCutsMessagesByCharacter) {
    // Two characters, not bytes, go from each end: 「「空<が>」」 leaves 空<が>, and the x after the
    // comment does not count.
    const auto commands =
        Read(R"(<group><wait time=" 2e0 "/></group><message>「「空<![CDATA[<が>]]>」」<!-- -->x</message>)");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(std::get<ScenarioEffect::Wait>(commands[0])._time, 2);
    const auto& message = std::get<ScenarioEffect::PlayMessage>(commands[1]);
    EXPECT_EQ(message._message, "空<が>");
    EXPECT_EQ(message._fontSize, 50);
    EXPECT_TRUE(ScenarioData::ReadXml("<other><scene><clearAll/></scene></other>").GetSceneData().empty());
}

TEST(ScenarioDataTest, RejectsAScriptWithOneBadCommand) {
    // Three characters are too few to lose two at each end.
    for (const char* bad : {"<wait/>", R"(<wait time="soon"/>)", R"(<wait time="inf"/>)", "<message>あいう</message>",
                            R"(<motion charaID="1" name="fly"/>)", "<clearAll>"}) {
        EXPECT_THROW(Read(bad), FormatError) << bad;
    }
}

}  // namespace
}  // namespace veltrune
