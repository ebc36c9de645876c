/*
 * Plays queued lines through a NavigationEvent frame by frame and checks the order in which their
 * hooks, taps and message states follow one another. The sequence is to queue the lines, call Wait
 * to bring up the window, then Start to type them; taps on the mask finish a line or move past it.
 * Further tests drive a Navigation window without an event to see each step of its typing, and
 * take the battle option popup through its skip confirmation.
 */
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "framework/test_scene.h"
#include "scenes/tutorial/navigator/navigation_event.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "scenes/tutorial/tutorial_popups.h"

namespace veltrune {

VELTRUNE_COMPONENT(TestScene);

namespace {

using testing::ElementsAre;
using Line = NavigationEvent::Action;
using Done = NavigationEvent::Callback;

constexpr char kMask[] = "Navigation/Mask";
constexpr char kLabel[] = "Navigation/NavigationWindow/Message/Label";
// The label's text is compared with this whole string, so it must hold the colour tags as written.
constexpr char kFirst[] = "[FFD060]最初[-]の一行です。ゆっくり読んでね。";

class NavigationTest : public FrameworkTest {
protected:
    /// Until the line is typed whole and the navigator waits for the tap.
    void WaitLine(NavigationEvent& event) {
        WaitUntil([&] { return event.GetMessageState() == NavigationEvent::MessageState::kTouchWait; }, "the line");
    }

    /// Every text that the label shows while the message is typed.
    std::vector<std::string> Typed(Navigation& window, const std::string& message) {
        std::vector<std::string> shown;
        bool isEnd = false;
        window.SetNextMessage(message);
        window.StartMessage([&] { isEnd = true; });
        const Ref<Label> label = window.GetChildren<Label>("NavigationWindow/Message/Label");
        // The cap of 300 frames turns a message that never ends into a failed expectation instead
        // of a hang. The text is sampled before isEnd is tested again, so the frame that ends the
        // message is still recorded.
        for (int frame = 0; frame < 300 && !isEnd; ++frame) {
            Frames(1);
            // Frames without a change are folded: samples "", "a", "a", "ab" give "a", "ab". Two
            // characters typed within one frame would show up as a missing step.
            if (!label->Text().empty() && (shown.empty() || shown.back() != label->Text()))
                shown.push_back(label->Text());
        }
        EXPECT_TRUE(isEnd);
        return shown;
    }
};

TEST_F(NavigationTest, LinesPlayInTurnAndWaitForTheirHooksAndTheTap) {
    NavigationEvent event;
    std::vector<std::string> calls;
    // Keeping the callback instead of calling it holds the first line open in its end state.
    Done heldDone;
    // The line is shared so that its hook can edit the queued object itself. The hook captures a
    // raw pointer, since a shared one stored inside the line would make the line own itself.
    const auto second = std::make_shared<Line>(Line{.message = "二行目", .pos = Navigation::NaviPos::kTop});
    // A hook may change its own line before it is typed.
    second->start = [&, line = second.get()](Done done) {
        calls.push_back("start");
        line->message = "書き換えた二行目";
        done();
    };
    event.EnqueueAction(Line{.message = kFirst, .face = Navigation::NaviFace::kSmile, .end = [&](Done done) {
                                 calls.push_back("end");
                                 heldDone = done;
                             }});
    event.EnqueueAction(second);
    event.SetEndEventCallback([&] {
        calls.push_back("over");
        // Set from within the end action, this one is dropped with it.
        event.SetEndEventCallback([&] { calls.push_back("never"); });
    });

    // Start without a Wait before it begins nothing, even with two lines queued.
    event.Start();
    EXPECT_FALSE(event.IsEvent());
    event.Wait(0);
    ASSERT_TRUE(event.IsWaiting());
    const Ref<Navigation> window = event.GetNavigationWindow();
    ASSERT_TRUE(window);
    // A second Wait must keep the window that is already up.
    event.Wait(0);
    EXPECT_EQ(event.GetNavigationWindow(), window);

    event.Start();
    EXPECT_TRUE(event.IsPlaying());
    // The tap has to land while the line is still being typed; on a whole line it would run the
    // end hook instead.
    WaitUntil([&] { return event.GetMessageState() == NavigationEvent::MessageState::kMessage; }, "typing");
    EXPECT_EQ(window->GetNavigationFace(), Navigation::NaviFace::kSmile);
    // The first tap shows the whole line and nothing more.
    Tap(kMask);
    EXPECT_EQ(Text(kLabel), kFirst);
    EXPECT_EQ(event.GetMessageState(), NavigationEvent::MessageState::kTouchWait);
    EXPECT_TRUE(calls.empty());
    Snap("navigator");

    Tap(kMask);
    WaitUntil([&] { return !calls.empty(); }, "the end hook");
    // These frames would let the second line begin if the event did not wait for heldDone.
    Frames(10);
    EXPECT_THAT(calls, ElementsAre("end"));
    EXPECT_EQ(event.GetMessageState(), NavigationEvent::MessageState::kEnd);
    heldDone();

    WaitUntil([&] { return event.GetMessageState() == NavigationEvent::MessageState::kTouchWait; }, "the second line");
    EXPECT_EQ(Text(kLabel), "書き換えた二行目");
    EXPECT_EQ(window->GetNavigationPosition(), Navigation::NaviPos::kTop);
    EXPECT_NEAR(window->GetChildren("NavigationWindow").GetPosition().y, 0.75f, 1e-4f);

    Tap(kMask);
    // The local Ref does not keep the window alive; it turns false once the window is gone.
    WaitUntil([&] { return !window; }, "the window to go");
    EXPECT_THAT(calls, ElementsAre("end", "start", "over"));
    EXPECT_FALSE(event.IsEvent());
    EXPECT_TRUE(event.IsActionEnd());
}

TEST_F(NavigationTest, AnEndHookDoneAtOnceCostsNoFrameBeforeTheNextLine) {
    NavigationEvent event;
    // -1 means that the hook has not run yet.
    int64_t endFrame = -1;
    int64_t startFrame = -1;
    event.EnqueueAction(Line{.message = "一行目", .end = [&](Done done) {
                                 endFrame = Time::FrameCount();
                                 done();
                             }});
    event.EnqueueAction(Line{.message = "二行目", .start = [&](Done done) {
                                 startFrame = Time::FrameCount();
                                 done();
                             }});
    event.Wait(0);
    event.Start();
    WaitLine(event);
    Tap(kMask);
    WaitUntil([&] { return startFrame >= 0; }, "the second line's start hook");
    // The next line's own frame, and the one in which its window stands still.
    EXPECT_EQ(startFrame - endFrame, 2);
}

TEST_F(NavigationTest, APauseFromTheLastLineOutlastsTheWindow) {
    NavigationEvent event;
    event.EnqueueAction(Line{.message = "待って", .end = [&](Done done) {
                                 // Pause comes before done, while the last line is still open.
                                 event.Pause();
                                 done();
                             }});
    event.Wait(0.2f);
    event.Start();
    WaitLine(event);
    Tap(kMask);
    WaitGone("Navigation");
    EXPECT_TRUE(event.IsPause());
    EXPECT_FALSE(event.IsEvent());
}

TEST_F(NavigationTest, TheWindowCoversTheScreenFromTheFrameThatStartsIt) {
    NavigationEvent event;
    event.EnqueueAction(Line{.message = kFirst});
    event.Wait(0.2f);
    // A waiting window still lets touches through to the page.
    ASSERT_TRUE(CanTap("Page/First"));
    event.Start();
    // No frame passes between Start and this check, so the cover must be in place at once.
    EXPECT_FALSE(CanTap("Page/First"));
    WaitLine(event);
    EXPECT_FALSE(CanTap("Page/First"));
}

TEST_F(NavigationTest, TheTypewriterStepsByCharacterAndTakesATagWithTheLetterAfterIt) {
    const Ref<Navigation> window = Navigation::Create(Navigation::NaviFace::kNormal, Navigation::NaviPos::kCenter);
    window->InWindow(false, 0);
    // The closing tag has no letter after it to join, so it is typed as three separate steps.
    EXPECT_THAT(Typed(*window, "[FF0000]abc[-]"), ElementsAre("[FF0000]a", "[FF0000]ab", "[FF0000]abc", "[FF0000]abc[",
                                                              "[FF0000]abc[-", "[FF0000]abc[-]"));
    // Lower-case hex is not taken as a tag: its eight characters take a step each, and the letter
    // makes nine. The window is reused, so text left from the previous message would show up as an
    // extra first step.
    EXPECT_THAT(Typed(*window, "[ff0000]あ"),
                ElementsAre("[", "[f", "[ff", "[ff0", "[ff00", "[ff000", "[ff0000", "[ff0000]", "[ff0000]あ"));
    EXPECT_THAT(Typed(*window, "[-]夜明"), ElementsAre("[-]夜", "[-]夜明"));
}

class TutorialPopupTest : public JourneyTest {};

TEST_F(TutorialPopupTest, TheBattleOptionPopupTurnsToItsConfirmationAndSkipsOnce) {
    GoHome();
    TutorialManager::Instance().SetNowProgress(TutorialProgress::kBattleFirst);
    int skips = 0;
    const auto popup = TutorialBattleOptionPopup::Create(1, 100, 400);
    // Outside a battle there are no players to name.
    ExpectErrors("PlayerData is not found");
    popup->SetSkipCallback([&] { ++skips; });
    popup->Open();
    EXPECT_EQ(Text("Skip/Label"), "チュートリアルバトル1を\nスキップしますか？\nホームからいつでも遊び直せます。");

    Tap("Option/SkipButton");
    WaitUntil([&] { return popup->GetState() == TutorialBattleOptionPopup::State::kSkip; }, "the confirmation");
    // Closing the confirmation leads back to the options and leaves the popup open.
    Tap("Skip/CloseButton");
    WaitUntil([&] { return popup->GetState() == TutorialBattleOptionPopup::State::kOption; }, "the options again");
    Tap("Option/SkipButton");
    WaitUntil([&] { return popup->GetState() == TutorialBattleOptionPopup::State::kSkip; }, "the confirmation");
    Frames(12);
    Snap("skip");
    Tap("Skip/SkipButton");
    // The second tap follows at once, and the callback must still run only once.
    Tap("Skip/SkipButton");
    WaitIdle();
    EXPECT_EQ(skips, 1);
}

}  // namespace
}  // namespace veltrune
