/*
 * Checks easing curves, keyed curves and the tweens that run on an object. Tweens of different
 * kinds share one object, and the marks that they append on completion record which ended and in
 * what order.
 */
#include "engine/tween/tween.h"

#include "engine/tween/curve.h"
#include "support/engine_fixture.h"
#include "support/matchers.h"

namespace veltrune {
namespace {

TEST(EaseTest, CurvesHaveTheirNumbersAndShapes) {
    const std::pair<int, float> atAQuarter[] = {
        {0, 0.0625f},  {1, 0.4375f}, {5, 0.0625f},  {7, 0.6836f},   {11, 0.0156f}, {13, 0.3827f}, {16, 0.8232f},
        {20, 0.0670f}, {21, 0.25f},  {24, 0.4727f}, {26, -0.0641f}, {27, 0.8174f}, {30, 0.9116f}, {32, -0.1531f}};
    for (const auto& [number, value] : atAQuarter) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(number), 0.25f), value, 1e-3f) << EaseNames()[number];
    }
    // The loop stops before kPunch, so that one is not held to end at 1.
    for (int number = 0; number < static_cast<int>(Ease::kPunch); ++number) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(number), 0.99999f), 1, 0.01f) << EaseNames()[number];
    }
}

TEST(CurveTest, FollowsTangentsPerUnitOfTimeAndClamps) {
    // The keys are given out of order. Halfway over 4 units, the slope of 5 adds 4 * 5 / 8 = 2.5
    // to the mean of 5.
    const Curve curve({{4, 10, 0, 0}, {0, 0, 0, 5}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 7.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 10);
}

class TweenTest : public EngineFixture {
protected:
    TweenOptions Linear(float time, char mark, float delay = 0) {
        return {.time = time, .ease = Ease::kLinear, .delay = delay, .onComplete = [this, mark] { _ended += mark; }};
    }

    Ref<Object> _object = Object::Create("Card");
    std::string _ended;
};

TEST_F(TweenTest, KindsRunSideBySideAndADelayedTweenReplacesOnlyWhenItBegins) {
    Tween::MoveTo(*_object, {30, 0, 0}, Linear(1, 'a'));
    Tween::LocalMoveTo(*_object, {0, 10, 0}, Linear(0.5f, 'b', 0.5f));
    Tween::RotateTo(*_object, {0, 340, 0}, Linear(0.8f, 'r'));
    StepSeconds(0.4f);
    EXPECT_THAT(_object->Position(), IsNear({12, 0, 0}));
    // Turns the short way: half of -20 degrees is 350.
    EXPECT_THAT(_object->EulerAngles(), IsNear({0, 350, 0}));

    // Tweens wait while their object is inactive, or these two seconds would finish them all.
    _object->SetActive(false);
    StepSeconds(2);
    _object->SetActive(true);
    StepSeconds(0.6f);
    EXPECT_EQ(_object->Position(), Vec3(0, 10, 0));
    // The delayed move replaced the first one at 0.5 s, so "a" never completes.
    EXPECT_EQ(_ended, "rb");
    EXPECT_FALSE(Tween::IsRunning(*_object));
}

TEST_F(TweenTest, CallbacksMayChainStopAndDestroy) {
    const auto stopAndDestroy = [this](float) {
        Tween::Stop(*_object);
        _object->Destroy();
    };
    Tween::ScaleTo(*_object, Vec3(2), {.time = 0, .onComplete = [&] {
                                           EXPECT_FALSE(Tween::IsRunning(*_object));
                                           Tween::ValueTo(*_object, 0, 1, stopAndDestroy, Linear(0, 'v'));
                                       }});
    Step();
    EXPECT_EQ(_object->LocalScale(), Vec3(2));
    Step(2);
    EXPECT_FALSE(_object);
    // Stopped from within its own callback, the second tween never reports its end.
    EXPECT_EQ(_ended, "");
}

}  // namespace
}  // namespace veltrune
