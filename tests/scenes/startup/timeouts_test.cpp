#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <ranges>
#include <vector>

#include "engine/core/time.h"
#include "engine/draw/capture.h"
#include "engine/scene/layers.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/now_loading.h"
#include "fx/particle/particle_base.h"
#include "support/frame_film.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

using namespace std::chrono_literals;

class TimeOutTest : public JourneyTest {
protected:
    TimeOutTest() { Options().timeout = 2s; }

    /// Taps while the server holds its reply, and plays on as on a screen until the question comes: each touch's
    /// effect is drawn for about half a second of the game's clock, and none lies over the question. A frame that
    /// waited for the held call showed the question at once, with the ring of the tap still spreading across it.
    void TapUntilTimeOut(std::string_view path) {
        SetScreenPace(true);
        struct Trace {
            double first;
            double last;
        };
        std::map<std::uint32_t, Trace> traces;
        int framesOverTheQuestion = 0;
        Watch([&] {
            const Ref<CommonButtonPopup> question = Object::FindComponentInScene<CommonButtonPopup>();
            const bool isQuestionShown = question && !DrawnParts(question->GetObject()).empty();
            bool isTraceShown = false;
            for (const Ref<Object>& root : Object::Roots()) {
                for (const Ref<ParticleBase>& effect : root->GetComponentsInChildren<ParticleBase>()) {
                    const Object& object = effect->GetObject();
                    if (object.GetLayer() != Layer::kTapEffect || DrawnParts(object).empty()) continue;
                    isTraceShown = true;
                    traces.try_emplace(object.InstanceId(), Trace{Time::Now(), Time::Now()}).first->second.last =
                        Time::Now();
                }
            }
            framesOverTheQuestion += isQuestionShown && isTraceShown ? 1 : 0;
        });
        Tap(path);
        WaitForTimeOut();
        Watch(nullptr);
        EXPECT_THAT(traces, testing::Not(testing::IsEmpty())) << "the tap left no trace to see";
        for (const auto& [id, trace] : traces) {
            EXPECT_LE(trace.last - trace.first, 1.0) << "a touch's effect drawn for so many seconds";
        }
        EXPECT_EQ(framesOverTheQuestion, 0) << "frames with a touch's effect over the question";
    }

    /// Accepts each download that is offered on the way.
    void WaitForTimeOut() {
        while (true) {
            WaitUntilInRealTime([] { return CanTap("Popup/AddButton") || CanTap(kDownload); }, "the time-out message",
                                20);
            if (!CanTap(kDownload)) break;
            Tap(kDownload);
        }
        EXPECT_THAT(Text("Popup/Label"), testing::HasSubstr("タイムアウト"));
        // Its buttons take touches while it still grows; the player reads it once it has.
        WaitUntil(
            [] {
                const Ref<CommonButtonPopup> question = Object::FindComponentInScene<CommonButtonPopup>();
                return question && question->IsOpenEnd();
            },
            "the question to open");
        Snap("timeout");
    }

    void TouchTitleToHome() {
        WaitScene("TitleScene");
        Tap("TouchField");
        GoOnToHome();
    }

    /// Accepts each download that is offered on the way.
    void GoOnToHome() {
        while (true) {
            WaitUntil([] { return Scenes::CurrentName() == "HomeScene" || CanTap(kDownload); }, "home or a download");
            if (Scenes::CurrentName() == "HomeScene") return WaitIdle();
            Tap(kDownload);
            WaitGone("ConfirmDownloadPopup");
        }
    }

    /// Each thing over the screen that a player could take for a part of the question: the marks that wait for the
    /// calls and the ripples of touches. Taken away in turn, none changes a pixel inside the question's rim.
    static void ExpectNothingOverTheQuestion() {
        const Ref<CommonButtonPopup> question = Object::FindComponentInScene<CommonButtonPopup>();
        ASSERT_TRUE(question);
        std::optional<Rect> panel = WidgetBounds(*question->GetObject().Find("Popup"), UiRoot::Current()->GetObject());
        ASSERT_TRUE(panel);
        // Inside its rim, whose corners are cut off.
        panel = Rect{panel->x + 60, panel->y + 60, panel->width - 120, panel->height - 120};
        std::vector<Ref<Object>> marks;
        std::vector<Ref<Object>> candidates;
        for (const Ref<Object>& root : Object::Roots()) {
            for (const Ref<NowLoading>& mark : root->GetComponentsInChildren<NowLoading>()) {
                marks.emplace_back(&mark->GetObject());
            }
            for (const Ref<ParticleBase>& effect : root->GetComponentsInChildren<ParticleBase>()) {
                candidates.emplace_back(&effect->GetObject());
            }
        }
        // The held call's mark is still there, under the question, or the test would prove nothing.
        EXPECT_THAT(marks, testing::Not(testing::IsEmpty()));
        candidates.insert(candidates.end(), marks.begin(), marks.end());
        for (const Ref<Object>& candidate : candidates) {
            const Image shown = TakeScreenshot();
            candidate->SetActive(false);
            const Image hidden = TakeScreenshot();
            candidate->SetActive(true);
            EXPECT_EQ(DifferingPixels(shown, hidden, *panel), 0) << "\"" << candidate->Name() << "\" over the question";
        }
    }

    static bool IsLoadingMarkShown() {
        return std::ranges::any_of(Object::Roots(), [](const Ref<Object>& root) {
            return std::ranges::any_of(root->GetComponentsInChildren<NowLoading>(), [](const Ref<NowLoading>& mark) {
                return !DrawnParts(mark->GetObject()).empty();
            });
        });
    }

    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";
};

TEST_F(TimeOutTest, AReplyThatTricklesInTimesOutAsASilentServerWouldAndIsRetried) {
    StartAsVeteran("TitleScene");
    Server().Inject("/user/regist_conf.php", server::Fault::Trickle(500ms));
    WaitScene("TitleScene");
    TapUntilTimeOut("TouchField");
    ExpectErrors("regist_conf.php failed");
    ExpectNothingOverTheQuestion();
    // The retried call, slow this time, shows its mark while its reply is coming.
    Server().Inject("/user/regist_conf.php", server::Fault::Slow(250ms, 2048, 8 * 1024));
    Tap("Popup/AddButton");
    WaitUntil([] { return !Object::FindComponentInScene<CommonButtonPopup>(); }, "the question to close");
    EXPECT_TRUE(IsLoadingMarkShown()) << "no loading mark while the retried call is coming";
    Snap("retried");
    SetScreenPace(false);
    GoOnToHome();
}

TEST_F(TimeOutTest, ALargeReplyThatKeepsComingIsTakenThoughItTakesLongerThanTheLimit) {
    StartAsVeteran("TitleScene");
    // 32 KiB at 2 KiB a quarter second: twice the limit in all, yet never slow.
    Server().Inject("/user/regist_conf.php", server::Fault::Slow(250ms, 2048, 32 * 1024));
    WaitScene("TitleScene");
    Tap("TouchField");
    GoOnToHome();
    EXPECT_FALSE(CanTap("Popup/AddButton"));
}

/// Where a call stalls, and what the player touched at home to send it.
struct GivenUp {
    const char* what;
    const char* path;
    /// None: the call is one that the way home makes.
    std::vector<const char*> tapsAtHome = {};
};

const GivenUp kGivenUp[] = {
    {"on_the_way_home", "/access_check/conf.php"},
    {"in_the_present_box", "/present/get_list.php", {"PresentButton"}},
    {"on_the_way_to_the_decks", "/access_check/conf.php", {"Footer/Base/Book", "DeckEditButton"}},
};

class GivenUpTimeOutTest : public TimeOutTest, public testing::WithParamInterface<GivenUp> {};

TEST_P(GivenUpTimeOutTest, ClosingTheMessageLeadsToATitleThatWorks) {
    StartAsVeteran("TitleScene");
    if (!GetParam().tapsAtHome.empty()) {
        TouchTitleToHome();
        Server().Inject(GetParam().path, server::Fault::Stall());
        for (const char* button : GetParam().tapsAtHome | std::views::take(GetParam().tapsAtHome.size() - 1)) {
            Tap(button);
        }
        TapUntilTimeOut(GetParam().tapsAtHome.back());
    } else {
        Server().Inject(GetParam().path, server::Fault::Stall());
        WaitScene("TitleScene");
        TapUntilTimeOut("TouchField");
    }
    SetScreenPace(false);
    ExpectErrors("failed with return code");
    // Downloads that end meanwhile lead home, whose change of scene takes the question away; it is asked again there.
    WaitUntil(
        [] { return CanTap("Popup/CloseButton") && !Scenes::IsLoading() && Scenes::CurrentName() != "DownloadScene"; },
        "the question where it stays");
    Tap("Popup/CloseButton");
    TouchTitleToHome();
}

INSTANTIATE_TEST_SUITE_P(Each, GivenUpTimeOutTest, testing::ValuesIn(kGivenUp),
                         [](const testing::TestParamInfo<GivenUp>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace veltrune
