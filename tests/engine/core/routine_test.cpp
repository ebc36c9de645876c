/*
 * Checks when routines, delays and messages run, and what ends them. Notes carry the frame number,
 * so a comparison covers order and timing together. A routine belongs to a Behaviour: it advances
 * as frames are stepped and stops with its owner, its handle or its own failure. A frame is 1/30
 * s, so 0.1 s takes three.
 */
#include <gmock/gmock.h>

#include "engine/core/behaviour.h"
#include "engine/core/real_time.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using testing::ElementsAre;

class RoutineTest : public EngineFixture {
protected:
    static Ref<Behaviour> NewOwner() { return Object::Create("Owner")->AddComponent<Behaviour>(); }

    void Note(const std::string& what) { _notes.push_back(what + "@" + std::to_string(Time::FrameCount())); }
    Action Noting(const char* what) {
        return [this, what] { Note(what); };
    }
    // Both parameters are taken by value: the coroutine outlives the call, and a reference to a
    // temporary would dangle after the first wait.
    Routine NoteAfter(Wait wait, std::string what) {
        co_await std::move(wait);
        Note(what);
    }

    std::vector<std::string> _notes;
    Ref<Behaviour> _owner = NewOwner();
};

TEST_F(RoutineTest, WaitsForFramesTimeConditionsAndOtherRoutines) {
    // Passed uncalled, since a lambda's captures live in the lambda and not in the coroutine; the
    // lambda has to last as long as the routine runs.
    const RoutineHandle routine = _owner->StartRoutine([this]() -> Routine {
        co_await NoteAfter(Until([] { return true; }), "at once");
        co_await NoteAfter(Frames(2), "frames");
        co_await NoteAfter(Seconds(0.1f), "seconds");
        co_await NoteAfter(Seconds(0), "zero");
        co_await NoteAfter(EndOfFrame(), "end");
        co_await NoteAfter(Until([] { return Time::FrameCount() == 9; }), "until");
        Time::SetScale(0.5f);
        co_await NoteAfter(Seconds(0.1f), "slow");
        co_await _owner->StartRoutine(NoteAfter(RealSeconds(0.1f), "real"));
    });
    EXPECT_TRUE(StepUntil([&] { return !routine.IsRunning(); }));
    // A condition that already holds costs no frame, while zero seconds cost one. At half speed
    // 0.1 s takes six frames, 9 to 15; the real wait ignores the scale and takes three.
    EXPECT_THAT(_notes,
                ElementsAre("at once@0", "frames@2", "seconds@5", "zero@6", "end@6", "until@9", "slow@15", "real@18"));
}

TEST_F(RoutineTest, DelaysDueTogetherRunInSchedulingOrder) {
    const Ref<Behaviour> other = NewOwner();
    other->Delay(0.06f, Noting("a"));
    // Runs in frame 1 and schedules again, so its note is due in frame 2, like the delays of 0.06
    // and 0.04 s. The order is that of scheduling, across owners, and not that of the exact due
    // times.
    _owner->Delay(0, [&] { _owner->Delay(0, Noting("c")); });
    _owner->Delay(0.04f, Noting("b"));
    Step(3);
    EXPECT_THAT(_notes, ElementsAre("a@2", "b@2", "c@2"));
}

// The waits that a server or another player keeps counted the frames' time, and outlasted a stall by its length.
TEST_F(RoutineTest, RealWaitsAreDueOnceRealTimeHasPassedThoughFramesStalled) {
    _owner->StartRoutine(NoteAfter(RealSeconds(2), "real"));
    _owner->RealDelay(2, Noting("delay"));
    _owner->Delay(2, Noting("game"));
    Step();
    // Stands for a stall: two real seconds pass without frames. Game time does not move with them,
    // so "game" stays silent.
    RealTime::GiveUp(2);
    Step(2);
    EXPECT_THAT(_notes, ElementsAre("real@2", "delay@2"));
}

TEST_F(RoutineTest, EndsWithItsOwnerAndFreesWhatItHolds) {
    const std::function<void(Behaviour&, RoutineHandle)> endings[] = {
        [](Behaviour&, RoutineHandle handle) { handle.Stop(); },
        [](Behaviour& owner, RoutineHandle) { owner.DestroyComponent(); },
        [](Behaviour& owner, RoutineHandle) { owner.GetObject().Destroy(); },
        [](Behaviour& owner, RoutineHandle) {
            // Switching off and on within one frame must still end the routine, though the owner
            // is active again when the frame ends.
            owner.GetObject().SetActive(false);
            owner.GetObject().SetActive(true);
        },
    };
    for (const auto& end : endings) {
        const Ref<Behaviour> owner = NewOwner();
        const auto held = std::make_shared<RoutineHandle>();
        *held = owner->StartRoutine([&, held]() -> Routine {
            // A routine starts running inside StartRoutine, so the handle is not stored yet.
            // Waiting a frame makes sure that it is.
            co_await NextFrame();
            end(*owner, *held);
            // Ending a routine from within does not cut it off on the spot: it runs on to its next
            // wait and never comes back from there.
            Note("ran on");
            co_await NoteAfter(NextFrame(), "too far");
        });
        Step(3);
        EXPECT_THAT(std::exchange(_notes, {}), ElementsAre(testing::StartsWith("ran on")));
        // The lambda holds the other reference, so a count of 1 proves that it was freed.
        EXPECT_EQ(held.use_count(), 1);
    }
}

TEST_F(RoutineTest, DelaysAndMessagesReachADisabledBehaviour) {
    _owner->Delay(0, Noting("delay"));
    _owner->OnMessage("Turn", [this](const Json& argument) { Note(TextOf(argument)); });
    _owner->SetEnabled(false);
    Step();
    // The result tells whether a handler for that name was found.
    EXPECT_TRUE(SendMessage(_owner->GetObject(), "Turn", 7));
    EXPECT_FALSE(SendMessage(_owner->GetObject(), "Other"));
    EXPECT_THAT(_notes, ElementsAre("delay@1", "7@1"));
}

TEST_F(RoutineTest, AFailureEndsOnlyItsOwnRoutine) {
    const auto fail = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken");
    };
    _owner->StartRoutine([&]() -> Routine {
        // The failure passes through the wait into the outer routine, which ends too, so its note
        // is never made.
        co_await fail();
        Note("after the failure");
    });
    // The condition is false in frame 0, where it is first asked, so it throws later, while the
    // engine is polling it. The delay below must still run.
    _owner->StartRoutine(
        NoteAfter(Until([] { return Time::FrameCount() > 0 ? throw std::runtime_error("broken") : false; }), "held"));
    _owner->Delay(0, Noting("unharmed"));
    Step(2);
    ExpectErrors("broken");
    EXPECT_THAT(_notes, ElementsAre("unharmed@1"));
}

}  // namespace
}  // namespace veltrune
