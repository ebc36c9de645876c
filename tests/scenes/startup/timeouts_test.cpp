#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "engine/draw/capture.h"
#include "engine/runtime/runtime.h"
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

    /// Accepts each download that is offered on the way.
    void WaitForTimeOut() {
        while (true) {
            WaitUntilInRealTime([] { return CanTap("Popup/AddButton") || CanTap(kDownload); }, "the time-out message",
                                20);
            if (!CanTap(kDownload)) break;
            Tap(kDownload);
        }
        EXPECT_THAT(Text("Popup/Label"), testing::HasSubstr("タイムアウト"));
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
    // Frames that do not wait for the call, as on a screen: the game's clock runs on while the reply trickles in.
    Runtime::Current()->SetBackgroundWaitLimit(0ms);
    Tap("TouchField");
    WaitForTimeOut();
    ExpectErrors("regist_conf.php failed");
    ExpectNothingOverTheQuestion();
    // The retried call, slow this time, shows its mark while its reply is coming.
    Server().Inject("/user/regist_conf.php", server::Fault::Slow(250ms, 2048, 8 * 1024));
    Tap("Popup/AddButton");
    WaitUntil([] { return !Object::FindComponentInScene<CommonButtonPopup>(); }, "the question to close");
    EXPECT_TRUE(IsLoadingMarkShown()) << "no loading mark while the retried call is coming";
    Snap("retried");
    Runtime::Current()->SetBackgroundWaitLimit(30s);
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
        for (const char* button : GetParam().tapsAtHome) Tap(button);
    } else {
        Server().Inject(GetParam().path, server::Fault::Stall());
        WaitScene("TitleScene");
        Tap("TouchField");
    }
    WaitForTimeOut();
    ExpectErrors("failed with return code");
    Tap("Popup/CloseButton");
    TouchTitleToHome();
}

INSTANTIATE_TEST_SUITE_P(Each, GivenUpTimeOutTest, testing::ValuesIn(kGivenUp),
                         [](const testing::TestParamInfo<GivenUp>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace veltrune
