#include "scenes/tutorial/battle/tutorial_guides.h"
#include "engine/ui/image_widgets.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/test_scene.h"

namespace veltrune {
namespace {

using State = MarkGuide::State;

class TutorialGuidesTest : public FrameworkTest {};

TEST_F(TutorialGuidesTest, AMarkFinishesTheMotionThatRunsBeforeItTakesTheNextOne) {
    std::vector<std::string> calls;
    const Ref<MarkGuide> mark = MarkGuide::Create(nullptr, false);
    mark->Open({10, 20}, {298.6f, 260.2f}, [&] { calls.push_back("opened"); });
    const Ref<SpriteWidget> frame = mark->GetChildren<SpriteWidget>("Panel/Sprite");
    EXPECT_EQ(frame->Size(), Vec2(298, 260));
    // A close asked for while it opens waits for the open, in place of the open's own callback.
    mark->Close([&] { calls.push_back("closed"); });
    WaitUntil([&] { return !mark; }, "the mark to go");
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});

    const Ref<MarkGuide> other = MarkGuide::Create(nullptr, true);
    other->Open({0, 0}, {100, 100}, nullptr);
    WaitUntil([&] { return other->GetState() == State::kOpen; }, "the open");
    other->Close([&] { calls.push_back("never"); });
    // An open asked for while it closes keeps it, and opens it again where it is asked.
    other->Open({50, -60}, {120, 80}, [&] { calls.push_back("reopened"); });
    WaitUntil([&] { return other->GetState() == State::kOpen; }, "the second open");
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "reopened"}));
    EXPECT_EQ(other->GetChildren("Panel/Sprite").GetLocalPosition(), Vec3(50, -60, 0));
    EXPECT_EQ(other->GetObject().GetLayer(), Layer::kUI2);
}

TEST_F(TutorialGuidesTest, ASlideStopsAtFourFifthsFadesAndBeginsAgain) {
    // Along a slanting way as long as an attack on a near unit, 400 of the screen's units.
    const float unit = UIRootManager::Root()->WorldScale().y;
    const Vec3 from = Vec3(100, 50, 0) * unit;
    const Vec3 to = Vec3(340, 370, 0) * unit;
    const Ref<SlideGuide> guide = SlideGuide::Create(from, to, false);
    const Ref<SpriteWidget> finger = guide->GetChildren<SpriteWidget>(SlideGuide::kFingerName);
    const Ref<SpriteWidget> arrow = guide->GetChildren<SpriteWidget>(SlideGuide::kArrowName);
    const auto along = [&](const SpriteWidget& part) {
        return glm::dot(part.GetObject().Position() - from, to - from) / glm::dot(to - from, to - from);
    };
    Frames(3);
    EXPECT_NEAR(along(*finger), 0, 1e-4f);  // the pause before the slide
    Frames(36);
    EXPECT_NEAR(along(*finger), 0.8f, 1e-3f);
    EXPECT_GT(arrow->Alpha(), 0.9f);
    // The arrow lies over the way, whole short of the target, and stays there.
    EXPECT_NEAR(glm::length(arrow->GetObject().Position() - (from + to) / 2.0f), 0, 1e-3f * unit);
    const Vec3 tip = arrow->GetObject().TransformPoint({0, arrow->Size().y / 2, 0});
    EXPECT_LT(glm::dot(tip - from, to - from) / glm::dot(to - from, to - from), 1);
    // A hidden arrow stays hidden through the fade and the next slide.
    guide->SetArrowVisible(false);
    Frames(8);
    EXPECT_LT(finger->Alpha(), 0.1f);
    Frames(5);
    EXPECT_NEAR(along(*finger), 0, 1e-4f);
    EXPECT_NEAR(glm::length(arrow->GetObject().Position() - (from + to) / 2.0f), 0, 1e-3f * unit);
    EXPECT_EQ(finger->Alpha(), 1);
    EXPECT_EQ(arrow->Alpha(), 0);
}

}  // namespace
}  // namespace veltrune
