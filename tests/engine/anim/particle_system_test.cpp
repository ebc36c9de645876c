#include "engine/anim/particle_system.h"

#include <fstream>
#include <regex>

#include "engine/core/random.h"
#include "engine/draw/capture.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using ParticleSystemTest = EngineFixture;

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
    constexpr PixelSize kShot{120, 200};
    // The rims' sprites, and the share of their half-width within which they are clear; the outline of a card, and the
    // shares of its half-width and half-height. The white copy on top is drawn the same way, a little smaller.
    const std::pair<const char*, const char*> sprites[] = {{"ring", ".75"}, {"shock", ".44"}, {"card", ".5 .62"}};
    for (const auto& [sprite, hollow] : sprites) {
        // Large, and small enough for a coarser level of the texture.
        const auto shoot = [&](const char* hollowness) {
            Object& stage = Build(fmt::format(R"(<object name="Stage"><camera name="Camera" size="100" z="-100"/>
                <emit sprite="{0}" plane="ui" size="2.6" life="1" fade="1" color="#30f070" hollow="{1}" hot=".5 .9"/>
                <emit sprite="{0}" plane="ui" size="1" life="1" fade="1" color="#ff3828" hollow="{1}" offset="0 -1.9"/>
                </object>)",
                                              sprite, hollowness));
            Step();
            Image shot = TakeScreenshot(kShot);
            stage.Destroy();
            return shot;
        };
        const Image whole = shoot("0");
        const Image band = shoot(hollow);
        int largest = 0;
        long lit = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
            largest = std::max(largest, std::abs(whole.pixels[i] - band.pixels[i]));
            lit += whole.pixels[i] > 8;
        }
        // The pieces' triangles meet at other pixels than the whole's, which may round a little differently.
        EXPECT_LE(largest, 4) << sprite;
        EXPECT_GT(lit, 1000) << sprite;
    }
}

TEST_F(ParticleSystemTest, AddedLightWithAWhiteCopyOfTheSameSizeLooksAsTheTwoDrawnApart) {
    constexpr PixelSize kShot{120, 200};
    // Dim enough for the sum to fit, and so bright that it does not: a copy the least bit smaller is drawn apart.
    for (const char* alpha : {".45", "1"}) {
        const auto shoot = [&](const char* size) {
            Object& stage = Build(fmt::format(R"(<object name="Stage"><camera name="Camera" size="100" z="-100"/>
                <emit sprite="ring" plane="ui" size="2.6" life="1" fade="1" color="#30f070" alpha="{0}" hot=".5 {1}"/>
                <emit sprite="glow" plane="ui" size="1" life="1" fade="1" color="#ff3828" alpha="{0}" hot=".3 {1}"
                      offset="0 -1.9"/>
                </object>)",
                                              alpha, size));
            Step();
            Image shot = TakeScreenshot(kShot);
            stage.Destroy();
            return shot;
        };
        const Image apart = shoot(".9999");
        const Image joined = shoot("1");
        int largest = 0;
        long lit = 0;
        for (std::size_t i = 0; i < apart.pixels.size(); ++i) {
            largest = std::max(largest, std::abs(apart.pixels[i] - joined.pixels[i]));
            lit += apart.pixels[i] > 8;
        }
        EXPECT_LE(largest, 2) << alpha;
        EXPECT_GT(lit, 1000) << alpha;
    }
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
