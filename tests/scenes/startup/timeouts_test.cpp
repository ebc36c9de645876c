#include <gmock/gmock.h>

#include <chrono>
#include <vector>

#include "engine/scene/scenes.h"
#include "framework/widget/now_loading.h"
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

    /// The loading marks that draw something now.
    static std::vector<const Object*> ShownLoadingMarks() {
        std::vector<const Object*> shown;
        for (const Ref<Object>& root : Object::Roots()) {
            for (const Ref<NowLoading>& mark : root->GetComponentsInChildren<NowLoading>()) {
                if (!DrawnParts(mark->GetObject()).empty()) shown.push_back(&mark->GetObject());
            }
        }
        return shown;
    }

    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";
};

// The title's loading mark used to turn on top of the question, across its words.
TEST_F(TimeOutTest, AReplyThatTricklesInTimesOutAsASilentServerWouldAndIsRetried) {
    StartAsVeteran("TitleScene");
    Server().Inject("/user/regist_conf.php", server::Fault::Trickle(500ms));
    WaitScene("TitleScene");
    Tap("TouchField");
    WaitForTimeOut();
    ExpectErrors("regist_conf.php failed");
    EXPECT_THAT(ShownLoadingMarks(), testing::IsEmpty()) << "a loading mark over the question";
    Tap("Popup/AddButton");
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
