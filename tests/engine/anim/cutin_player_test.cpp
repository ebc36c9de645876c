/*
 * Plays ranges of one small cutin and collects what it reports in a single string: a letter for
 * each line, a full stop for the end of a range. The labels resolve to In 0, Loop 4, LoopEnd 8 and
 * Out 12, which puts the lines at a 0, b 6, c 9 (one frame into the part) and d 12.
 */
#include "engine/anim/cutin_player.h"

#include <gmock/gmock.h>

#include "engine/anim/cutin_part.h"
#include "engine/anim/particle_system.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

class CutinPlayerTest : public EngineFixture {
protected:
    CutinPlayerTest() {
        player.SetOnLine([this](const CutinLine& line) {
            heard += line.text;
            Call(onLine, line.text);
        });
        player.SetOnPlayEnd([this] { heard += "."; });
    }

    Object& cutin = Build(R"(
        <cutin labels="In:0 Loop:4 LoopEnd:+4 Out:+4" lines="0:a Loop+2:b Out:d">
          <part name="Late" start="LoopEnd" end="Out-1" x="5" moveX="0:0 2:20" lines="1:c">
            <fx start="1"><emit name="Sparks" sprite="spark" count="3"/></fx>
          </part>
        </cutin>)");
    CutinPlayer& player = *cutin.GetComponent<CutinPlayer>();
    std::string heard;
    std::function<void(std::string)> onLine;
};

// At speed 1 a step is one cutin frame. A loop count of 0 repeats without end: 20 steps of a
// four-frame loop give five b's and no full stop. The last two numbers shift the ends, so In+1 to
// Out-1 is 1 to 11 and misses a and d.
TEST_F(CutinPlayerTest, RangesReportTheirLinesAndTheirEnd) {
    const struct {
        CutinPlayer::Range range;
        float speed;
        const char* heard;
    } cases[] = {
        {{}, 1, "abcd."},
        {{}, 50, "abcd."},
        {{}, -1, "dcba."},
        {{"anime_1", "Loop", "LoopEnd", 3}, 1, "bbb."},
        {{"", "Loop", "LoopEnd", 0}, 1, "bbbbb"},
        {{"", "Out", "Out"}, 1, "d."},
        {{"", "In", "Out", 1, 1, -1}, 1, "bc."},
    };
    for (const auto& each : cases) {
        heard.clear();
        player.SetSpeed(each.speed);
        player.Play(each.range);
        // Play itself reports nothing, not even a line on the first frame or the end of the range
        // it replaces.
        EXPECT_EQ(heard, "");
        Step(20);
        EXPECT_EQ(heard, each.heard);
    }
}

TEST_F(CutinPlayerTest, ALineMayPauseOrReplaceTheRange) {
    onLine = [&](const std::string& line) {
        if (line == "b") player.Pause();
        if (line == "c") player.Play({"", "Out", "Out"});
    };
    player.Play({});
    Step(20);
    EXPECT_EQ(heard, "ab");
    player.Resume();
    Step(20);
    EXPECT_EQ(heard, "abcd.");
}

TEST_F(CutinPlayerTest, APartShowsMovesAndEmitsFromItsStart) {
    const CutinPart& part = cutin.At<CutinPart>("Late");
    const ParticleSystem& sparks = cutin.At<ParticleSystem>("Late/fx/Sparks");
    player.Play({"", "In", "Loop"});
    Step(10);
    EXPECT_EQ(part.Alpha(), 0);
    EXPECT_EQ(sparks.ParticleCount(), 0);

    // Runs from 4 to 9, one frame into the part: x is 5 + 20 / 2 = 15, and the effect has just
    // started.
    player.Play({"", "Loop", "LoopEnd", 1, 0, 1});
    Step(10);
    EXPECT_EQ(part.Alpha(), 1);
    EXPECT_FLOAT_EQ(part.GetObject().LocalPosition().x, 15);
    EXPECT_EQ(sparks.ParticleCount(), 3);
}

TEST_F(CutinPlayerTest, MistakesAreReported) {
    player.Play({"", "In", "Nowhere"});
    ExpectErrors("no label \"Nowhere\"");
    Step(20);
    // An unknown end label is reported, and the cutin plays on to its own end.
    EXPECT_EQ(heard, "abcd.");
}

}  // namespace
}  // namespace veltrune
