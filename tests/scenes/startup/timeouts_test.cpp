#include <gmock/gmock.h>

#include <chrono>
#include <vector>

#include "engine/scene/scenes.h"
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

    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";
};

TEST_F(TimeOutTest, AReplyThatTricklesInTimesOutAsASilentServerWouldAndIsRetried) {
    StartAsVeteran("TitleScene");
    Server().Inject("/user/regist_conf.php", server::Fault::Trickle(500ms));
    WaitScene("TitleScene");
    Tap("TouchField");
    WaitForTimeOut();
    ExpectErrors("regist_conf.php failed");
    Tap("Popup/AddButton");
    GoOnToHome();
}

}  // namespace
}  // namespace veltrune
