/*
 * Steps an Animator built from an XML template through whole frames and checks which events and
 * state changes come out and where Body stands. A Listener on the same model writes both down as
 * strings in order of arrival. A test sets a state or parameter, lets frames pass, then compares
 * those lists or BodyX().
 */
#include "engine/anim/animator.h"

#include <gmock/gmock.h>

#include "engine/anim/clip_mixer.h"
#include "engine/base/action.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using testing::ElementsAre;

class Listener : public StateHook, public AnimationEventReceiver {
public:
    void OnAnimationEvent(const AnimationEvent& event) override {
        events.push_back(event.handler + event.text);
        // Called after the event is recorded, so a handler may inspect or destroy the model in the
        // middle of an event.
        Call(onEvent, event.text);
    }
    void OnStateEnter(Animator&, std::string_view state) override { states.push_back("+" + std::string(state)); }
    void OnStateExit(Animator&, std::string_view state) override { states.push_back("-" + std::string(state)); }

    std::vector<std::string> events;
    std::vector<std::string> states;
    std::function<void(std::string)> onEvent;
};

class AnimatorTest : public EngineFixture {
protected:
    // Tracks add to Body's own x of 100, so Attack's last key of 10 shows as 110. Attack's events
    // are written out of time order on purpose, and two share the time .5.
    Object& model = Build(R"xml(
        <object>
          <animator>
            <state name="Idle"/>
            <state name="Attack" time="1" next="Idle" events="end:End 0:Start .5:Hit .5:Sound(se:hit)">
              <track path="Body" moveX="0 10"/>
            </state>
            <state name="Select" time=".5" loop="true" on="_break:Attack" events=".25:Tick" speed="rate">
              <track path="Body" moveX="4"/>
            </state>
          </animator>
          <object name="Body" x="100"/>
        </object>)xml");
    Animator& animator = *model.GetComponent<Animator>();
    // Added once the animator is already built, yet the tests expect to hear "+Idle", so the first
    // state must not be entered during the build.
    Listener& listener = *model.AddComponent<Listener>();

    float BodyX() const { return model.At("Body").LocalPosition().x; }
};

TEST_F(AnimatorTest, OneLongFrameFiresEveryEventInOrderAndNoneFiresInsidePlay) {
    // A frame is 1/30 s, so at this scale one frame lasts over three seconds and passes the whole
    // one-second clip.
    Time::SetScale(100);
    Step();
    animator.Play("Attack");
    EXPECT_TRUE(listener.events.empty());
    Step(2);
    EXPECT_THAT(listener.events, ElementsAre("Start", "Hit", "Soundse:hit", "End"));
    EXPECT_THAT(listener.states, ElementsAre("+Idle", "-Idle", "+Attack", "-Attack", "+Idle"));
}

TEST_F(AnimatorTest, TheClosingEventSeesTheLastPoseAndTheNextState) {
    listener.onEvent = [&](const std::string& event) {
        if (event != "End") return;
        EXPECT_FLOAT_EQ(BodyX(), 110);
        EXPECT_EQ(animator.CurrentState(), "Idle");
    };
    animator.Play("Attack", 0.6f);
    // The pose is applied inside Play, before any step: 100 + 0.6 * 10.
    EXPECT_FLOAT_EQ(BodyX(), 106);
    // Twelve frames are the 0.4 s left of the clip. Start and Hit lie before 0.6 and stay silent.
    Step(12);
    EXPECT_THAT(listener.events, ElementsAre("End"));
    EXPECT_FLOAT_EQ(BodyX(), 100);
}

TEST_F(AnimatorTest, ALoopRunsAtItsSpeedUntilATriggerAndFreezesWhileOff) {
    animator.SetFloat("rate", 2);
    animator.Play("Select");
    StepSeconds(1);
    // One second at rate 2 is two seconds of clip: four rounds of .5 s with one Tick each.
    EXPECT_EQ(listener.events.size(), 4u);

    animator.SetEnabled(false);
    StepSeconds(1);
    animator.SetEnabled(true);
    model.SetActive(false);
    StepSeconds(1);
    model.SetActive(true);
    EXPECT_EQ(listener.events.size(), 4u);

    animator.SetTrigger("_break");
    Step();
    EXPECT_EQ(animator.CurrentState(), "Attack");
}

TEST_F(AnimatorTest, AnEventMayDestroyItsModel) {
    const Ref<Object> handle = model;
    listener.onEvent = [&](const std::string&) { model.Destroy(); };
    animator.Play("Attack");
    StepSeconds(2);
    // Only the handle can be asked, as the model reference dangles once the object is gone.
    EXPECT_FALSE(handle);
}

TEST_F(AnimatorTest, TheMixerWeighsItsInputs) {
    const auto controller = animator.Controller();
    ClipMixer& mixer = *model.AddComponent<ClipMixer>();
    for (const int input : {0, 1}) {
        // State 0 is Idle, so input 0 plays Attack and input 1 plays Select.
        mixer.Connect(input,
                      std::make_shared<ClipPlayer>(ClipPlayer{{controller, &controller->states[input + 1].clip}}));
        mixer.SetWeight(input, 3);
    }
    StepSeconds(2);
    // The weights add up to 6 and are divided by it: (3 * 10 + 3 * 4) / 6 = 7, with Attack resting
    // on its last key.
    EXPECT_FLOAT_EQ(BodyX(), 107);

    // One input at half weight moves the body half way, unless the mixer normalises.
    mixer.Connect(1, nullptr);
    mixer.SetWeight(0, 0.5f);
    mixer.SetWeight(1, 0);
    StepSeconds(.1f);
    EXPECT_FLOAT_EQ(BodyX(), 105);
    mixer.SetNormalizeWeights(true);
    StepSeconds(.1f);
    EXPECT_FLOAT_EQ(BodyX(), 110);
}

}  // namespace
}  // namespace veltrune
