// The rules wait on these events and lifetimes: a template that breaks one hangs a battle.
#include <gmock/gmock.h>

#include <set>

#include "engine/core/time.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/particle/particle_manager.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using Texts = std::vector<std::string>;

// Plays one range of a cut-in between two labels and collects the lines it speaks. The cut-in
// destroys itself at the end of the range, so its reference turning false is the sign that the
// range ended.
class BattleContentTest : public EngineFixture {
protected:
    /// Those of `lines` that the range passes, in order, if it ends.
    Texts Heard(const std::string& folder, const std::string& name, const std::string& from, const std::string& to,
                const Texts& lines = {}) {
        SCOPED_TRACE(name + " from " + from + " to " + to);
        const Ref<Anim2DBase> cutin = Anim2DManager::Instance().CreateTemplate(Anim2DBase::TemplateName(folder, name));
        Texts heard;
        // A list may name a line twice, as the preparation does with "UserName". The set gives
        // each name one callback, which still records every time the line is passed.
        for (const std::string& line : std::set(lines.begin(), lines.end())) {
            // The line is copied because the set is gone by the time the cut-in plays.
            cutin->SetUserDataCallback(line, [&heard, line] { heard.push_back(line); });
        }
        cutin->SetAutoDestroy(true);
        cutin->Play("", from, to, 1);
        // A range that never ends fails here, even when no lines were asked for.
        EXPECT_TRUE(StepUntil([&] { return !cutin; }));
        return heard;
    }

    // Compares order and number as well. Only the listed lines are listened for, so an extra line
    // in the template goes unnoticed.
    void ExpectLines(const std::string& folder, const std::string& name, const std::string& from, const std::string& to,
                     const Texts& lines) {
        EXPECT_EQ(Heard(folder, name, from, to, lines), lines) << name << " to " << to;
    }
};

TEST_F(BattleContentTest, ParticlesFireTheirEventsOutliveTheirDelaysAndEnd) {
    struct Row {
        const char* name;
        Texts events = {};
        // Seconds that the particle must survive, for work that is scheduled on it.
        float delay = 0;
    };
    const Row rows[] = {
        {"Battle/Card/Choice", {"CardOn"}},
        {"Battle/Card/ChoiceSelect", {"CardOff", "ShineOn"}},
        {"Battle/Effect/Common/Drow", {"EventEnd"}},
        {"Battle/Effect/Common/FullUp", {"EventEnd"}},
        {"Battle/Effect/Common/Down", {"EventEnd"}, 1},
        {"Battle/Effect/Common/FullUpHand", {}, 1},
        {"Battle/Effect/Common/Soul1", {}, 0.6f},
        {"Battle/Effect/Common/EquipmentBreak", {"Break"}},
        {"Battle/Effect/Sev/Equipment", {"Emblem"}},
        {"Battle/Effect/Sev/Replication", {"CardStart"}},
        {"Battle/Effect/Sev/Transform", {"Transform"}},
        {"Battle/EFfect/Sev/Shine", {}, 0.7f},
        {"Battle/Effect/Rud/Replication", {}, 1},
        {"Battle/Effect/Rud/Return", {}, 1},
        {"Battle/Effect/Rud/Debris", {}, 2},
        {"Battle/Effect/Lume/Evolution", {"Evolution"}},
        {"Battle/Effect/Lume/DignityActuate", {}, 0.5f},
        {"Battle/Effect/Lume/DignityOperate"},
        {"Battle/Effect/Gesh/BoardOperation", {}, 0.5f},
        {"Battle/Effect/Gesh/BoardOperationAll", {}, 0.5f},
        {"Battle/Effect/Gesh/Trigger/AtariInvocation"},
        {"Battle/Effect/Gesh/Trigger/HazureInvocation"},
        {"Battle/Effect/Gesh/Character/41007Moya", {}, 0.45f},
        {"Battle/Effect/Brum/SacrificeKoma", {"OnDeadUnit"}},
        {"Battle/Effect/Brum/Character/51000"},
        {"BattlePreparation/Exchange"},
        {"Result/LevelUp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(row.name);
        ASSERT_TRUE(particle);
        Texts heard;
        bool hasOutlived = false;
        for (const std::string& event : row.events) particle->AddEventCallback(event, [&] { heard.push_back(event); });
        // Scheduled on the particle itself, one step past the delay, so it runs only if the
        // particle is still there by then. A delay of 0.6 needs a life of 0.6 seconds and a step;
        // with no delay, one step is still required.
        particle->DelayMethod([&] { hasOutlived = true; }, row.delay + Time::kStep);
        // Stops the test on failure, because going on would step a live particle whose callbacks
        // refer to this row's locals.
        ASSERT_TRUE(StepUntil([&] { return !particle; }));
        EXPECT_EQ(heard, row.events);
        EXPECT_TRUE(hasOutlived);
    }
}

TEST_F(BattleContentTest, CutinsSpeakTheirLinesInOrder) {
    ExpectLines("Preparation", "preparation", "_start", "_end",
                {"UserName", "Runk", "TalkPlayer", "TalkEnemy", "UserName", "\tinactive", "CoinTossResult",
                 "CoinTossResultMove"});
    ExpectLines("Turn", "Turn", "SceneStart", "SceneEnd", {"TurnSuIn", "EffStart", "TurnSuOut"});
    for (const std::string kind : {"Winner", "Loser", "Draw"}) {
        const Texts lines = {"Spotlight", "Number", "Retire", "Serif", "ClassName", "UI"};
        // The result can be played to either label, for example "MoveEnd" or "WinnerPrivateStop",
        // and must speak the same lines on both ways.
        for (const std::string& end : Texts{"MoveEnd", kind + "PrivateStop"}) {
            ExpectLines("Result", kind, "SceneStart", end, lines);
        }
        // The loop has to be silent, or each further round would set off the result's callbacks
        // again.
        EXPECT_THAT(Heard("Result", kind, "Loop", "LoopEnd", lines), testing::IsEmpty());
    }
    for (const char* name : {"RankUp", "RankDown"}) {
        // The folder and the template share one name here, so it is passed twice.
        ExpectLines(name, name, "_start", "_end", {"RankActive", "RankInactive"});
    }
    ExpectLines("Reward", "Reward", "SceneStart", "LoopEnd", {"Reward", "Font"});
}

TEST_F(BattleContentTest, EveryTurnAndWheelPositionHasItsStretch) {
    // There is a separate set of templates for each length: "Eff2" and "Turn2" hold turns 1 to 2,
    // "Eff7" and "Turn7" turns 1 to 7.
    for (const int last : {2, 7}) {
        const std::string counter = fmt::format("Turn{}", last);
        // The range starts and stops on the same label and must still end. The result is dropped,
        // since the check for the end is inside Heard.
        Heard("TurnButton", counter, "0Stop", "0Stop");
        for (int turn = 1; turn <= last; ++turn) {
            const std::string n = std::to_string(turn);
            // For turn 3 of 7 this plays "Eff7" from "Turn3Start" to "Turn3End" and expects the
            // light once.
            ExpectLines("Turn", fmt::format("Eff{}", last), "Turn" + n + "Start", "Turn" + n + "End", {"TurnLight"});
            Heard("TurnButton", counter, n + "LoopStart", n + "LoopEnd");
            Heard("TurnButton", counter, n + "StopEnd", n + "StopEnd");
        }
    }
    // Each of the nine positions needs its own labels in both boards, such as "4Loop" to "4Out"
    // and "4Start" to "4End".
    for (int position = 1; position <= 9; ++position) {
        const std::string n = std::to_string(position);
        Heard("ClassGesh", "Board", n + "Loop", n + "Out");
        Heard("ClassGesh", "NextBoard", n + "Start", n + "End");
    }
}

}  // namespace
}  // namespace veltrune
