#include "engine/anim/particle_system.h"

#include <fstream>
#include <regex>

#include "engine/core/random.h"
#include "engine/draw/capture.h"
#include "engine/draw/scene_painter.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using ParticleSystemTest = EngineFixture;

constexpr PixelSize kShot{120, 200};

struct Shot {
    Image image;
    int quads = 0;
};

/// The screen, and how many quads were drawn for it.
Shot TakeShot() {
    int quads = 0;
    ScenePainter painter;
    const DrawList& list = painter.PaintScreen(kShot);
    for (const DrawList::Batch& batch : list.Batches()) quads += batch.quadCount;
    return {TakeScreenshot(kShot), quads};
}

/// The largest difference of a byte between two shots, and how many bytes of the first are lit.
std::pair<int, long> Compare(const Shot& first, const Shot& second) {
    int largest = 0;
    long lit = 0;
    for (std::size_t i = 0; i < first.image.pixels.size(); ++i) {
        largest = std::max(largest, std::abs(first.image.pixels[i] - second.image.pixels[i]));
        lit += first.image.pixels[i] > 8;
    }
    return {largest, lit};
}

TEST_F(ParticleSystemTest, IsAliveFromItsCreationUntilItsLastParticleDies) {
    const RandomState rules = Random::Shared().State();
    Object& effect = Build(R"(<fx delay=".5"><emit sprite="dot" count="4" life=".4~.5" speed="1~2"/></fx>)");
    ParticleSystem& system = effect.At<ParticleSystem>("emit");
    EXPECT_TRUE(system.IsAlive());
    StepSeconds(0.4f);
    EXPECT_EQ(system.ParticleCount(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(system.ParticleCount(), 4);

    system.Pause();
    StepSeconds(2);
    EXPECT_TRUE(system.IsPaused());
    system.Play();
    StepSeconds(0.5f);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_EQ(Random::Shared().State(), rules);
}

TEST_F(ParticleSystemTest, AHeldParticleStaysUntilTheLoopEnds) {
    ParticleSystem& system =
        *Build(R"(<emit sprite="ring" loop="true" life="1" hold=".5"/>)").GetComponent<ParticleSystem>();
    StepSeconds(5);
    EXPECT_EQ(system.ParticleCount(), 1);
    system.SetLoop(false);
    StepSeconds(0.3f);
    EXPECT_TRUE(system.IsAlive());
    StepSeconds(0.3f);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, AHollowSpriteDrawnAsItsBandAloneLooksTheSame) {
    // The rims' sprites, and the share of their half-width within which they are clear; the outline of a card, and the
    // shares of its half-width and half-height. The white copy on top is drawn the same way, a little smaller.
    const std::pair<const char*, const char*> sprites[] = {{"ring", ".75"}, {"shock", ".44"}, {"card", ".5 .62"}};
    for (const auto& [sprite, hollow] : sprites) {
        // Large, and small enough for the second and the third coarser level of the texture, whose blur reaches
        // further into the clear middle.
        const auto shoot = [&](const char* hollowness) {
            Object& stage = Build(fmt::format(R"(<object name="Stage"><camera name="Camera" size="100" z="-100"/>
                <emit sprite="{0}" plane="ui" size="2.6" life="1" fade="1" color="#30f070" hollow="{1}" hot=".5 .9"/>
                <emit sprite="{0}" plane="ui" size="1" life="1" fade="1" color="#ff3828" hollow="{1}" offset="0 -1.9"/>
                <emit sprite="{0}" plane="ui" size=".5" life="1" fade="1" color="#ffffff" hollow="{1}" offset="0 1.9"/>
                </object>)",
                                              sprite, hollowness));
            Step();
            Shot shot = TakeShot();
            stage.Destroy();
            return shot;
        };
        const Shot whole = shoot("0");
        const Shot band = shoot(hollow);
        const auto [largest, lit] = Compare(whole, band);
        // The pieces' triangles meet at other pixels than the whole's, which may round a little differently.
        EXPECT_LE(largest, 4) << sprite;
        EXPECT_GT(lit, 1000) << sprite;
        // Each quad, the white copy's too, is drawn as eight pieces; the smallest, whose picture is halved three times,
        // whole.
        EXPECT_EQ(whole.quads, 4) << sprite;
        EXPECT_EQ(band.quads, 3 * 8 + 1) << sprite;
    }
}

TEST_F(ParticleSystemTest, AHollowShareIsFromZeroToBelowOneAndZeroClearsNothing) {
    const auto build = [](const char* hollow) {
        return &Build(fmt::format(R"(<object name="Stage"><camera name="Camera" size="100" z="-100"/>
            <emit sprite="card" plane="ui" size="2.6" life="1" fade="1" hollow="{}"/></object>)",
                                  hollow));
    };
    for (const char* hollow : {"0", "0 0", ".5 0", "0 .5"}) {
        Object* stage = build(hollow);
        Step();
        EXPECT_EQ(TakeShot().quads, 1) << hollow;
        stage->Destroy();
    }
    for (const char* hollow : {"1", "-.1", "nan", ".5 1", ".5 nan", "nan .5", ".5 .5 .5"}) {
        EXPECT_FALSE(Template::FromXml(fmt::format(R"(<emit sprite="card" hollow="{}"/>)", hollow))->Instantiate())
            << hollow;
        ExpectErrors("hollow must be one or two shares from 0 to below 1");
    }
}

TEST_F(ParticleSystemTest, AddedLightWithAWhiteCopyOfTheSameSizeLooksAsTheTwoDrawnApart) {
    // Dim enough for the sums to fit, so that each emitter draws one quad, or the card's outline one frame of eight
    // pieces; so bright that they do not. A copy the least bit smaller is always drawn apart.
    const std::pair<const char*, int> cases[] = {{".45", 10}, {"1", 20}};
    for (const auto& [alpha, joinedQuads] : cases) {
        const auto shoot = [&](const char* size) {
            Object& stage = Build(fmt::format(R"(<object name="Stage"><camera name="Camera" size="100" z="-100"/>
                <emit sprite="ring" plane="ui" size="2.6" life="1" fade="1" color="#30f070" alpha="{0}" hot=".5 {1}"/>
                <emit sprite="glow" plane="ui" size="1" life="1" fade="1" color="#ff3828" alpha="{0}" hot=".3 {1}"
                      offset="0 -1.9"/>
                <emit sprite="card" plane="ui" size="1" life="1" fade="1" color="#f0e040" alpha="{0}" hot=".3 {1}"
                      hollow=".5 .62" offset="0 1.9"/>
                </object>)",
                                              alpha, size));
            Step();
            Shot shot = TakeShot();
            stage.Destroy();
            return shot;
        };
        const Shot apart = shoot(".9999");
        const Shot joined = shoot("1");
        const auto [largest, lit] = Compare(apart, joined);
        EXPECT_LE(largest, 2) << alpha;
        EXPECT_GT(lit, 1000) << alpha;
        EXPECT_EQ(apart.quads, 20) << alpha;
        EXPECT_EQ(joined.quads, joinedQuads) << alpha;
    }
}

TEST_F(ParticleSystemTest, AWhiteCopyStrongerThanFullUnderADimmingTintLooksAsDrawnApart) {
    // Under a tint of half, the sum of a dark colour and a copy of more than full alpha fits, but the copy's own alpha
    // is clamped when it is drawn apart.
    const auto shoot = [&](const char* size) {
        Object& stage = Build(fmt::format(R"(<object name="Stage"><camera name="Camera" size="100" z="-100"/>
            <emit sprite="glow" plane="ui" size="2.6" life="1" fade="1" color="#402010" alpha=".8" hot="2 {}"/>
            </object>)",
                                          size));
        stage.At<ParticleSystem>("emit").GetMaterial().tintColor = Color{0.5f, 0.5f, 0.5f, 1};
        Step();
        Shot shot = TakeShot();
        stage.Destroy();
        return shot;
    };
    const Shot apart = shoot(".9999");
    const Shot joined = shoot("1");
    const auto [largest, lit] = Compare(apart, joined);
    EXPECT_LE(largest, 2);
    EXPECT_GT(lit, 1000);
}

TEST_F(ParticleSystemTest, EveryPresetCanBeBuilt) {
    const std::regex preset(R"re(<preset name="([^"]+)")re");
    std::string uses;
    for (const char* name : {"Emitters", "Effects", "Cutins"}) {
        std::ifstream file(fmt::format("{}/assets/templates/Styles/{}.xml", VELTRUNE_SOURCE_DIR, name));
        std::smatch match;
        for (std::string line; std::getline(file, line);) {
            if (std::regex_search(line, match, preset)) uses += "<" + match.str(1) + "/>";
        }
    }
    EXPECT_GT(Build("<cutin auto='true' frames='30'>" + uses + "</cutin>").ChildCount(), 50);
    Step(30);
}

}  // namespace
}  // namespace veltrune
