/*
 * Checks local notifications and the web view against a running game and its test server.
 * Notifications are followed through pausing, a restart and a clock moved forward, and what the
 * scheduler holds is read after each stage. The web view is sent script messages directly, first
 * on an accepted page and then on another host.
 */
#include "data/time_utils.h"
#include "engine/ui/html_view.h"
#include "net/file_utils.h"
#include "net/notification.h"
#include "net/outside_services.h"
#include "net/web_view.h"
#include "support/game_test.h"

namespace veltrune {
namespace {

using DeviceServicesTest = GameTest;

TEST_F(DeviceServicesTest, NotificationsOutliveARestartUntilTheirTime) {
    // Waits for the server's time, because delays are worked out from it.
    const auto restart = [this] {
        Start("");
        ASSERT_TRUE(StepUntil([] { return TimeUtils::NowUnixTime() != 0; }));
    };
    const auto scheduled = [] { return NotificationScheduler::Instance().scheduled; };
    restart();
    const DateTime now = TimeUtils::NowDateTime();
    // Hour 0 is already due and is dropped, leaving two.
    for (const int hours : {0, 1, 3})
        Notification::Instance().ScheduleLocalNotification(std::to_string(hours), "", now.AddHours(hours));
    EXPECT_EQ(scheduled().size(), 2U);
    Notification::Instance().PauseLocalNotification();
    EXPECT_EQ(scheduled().size(), 0U);

    Server().AdvanceClock(2 * DateTime::kSecondsPerHour);
    restart();
    // Two hours on, the notification for hour 1 has passed and the one for hour 3 has one hour
    // left.
    Notification::Instance().ResumeLocalNotification();
    ASSERT_EQ(scheduled().size(), 1U);
    EXPECT_EQ(scheduled().begin()->second.title, "3");
    EXPECT_NEAR(scheduled().begin()->second.delaySeconds, DateTime::kSecondsPerHour, 60);

    // A saved entry without usable fields is skipped, not fatal.
    FileUtils::Save("LocalNotification.json", R"([{"title":1}])", FileUtils::FileType::kData);
    restart();
    Notification::Instance().ResumeLocalNotification();
    EXPECT_EQ(scheduled().size(), 0U);
}

TEST_F(DeviceServicesTest, TheWebViewTakesBannersOnlyFromTheApiHostsPages) {
    Start("");
    const Ref<WebView> view = WebView::Create("/info/conf.php?id=a b&i_id=1", 0, 0, 0, 0, 0, 156);
    const Ref<HtmlView> page = view->GetObject().GetComponent<HtmlView>();
    std::vector<uint32_t> banners;
    view->SetBannerCallback([&](uint32_t id) { banners.push_back(id); });
    view->Open();
    ASSERT_TRUE(StepUntil([&] { return !page->IsLoading(); }));
    EXPECT_THAT(page->PageText(), testing::HasSubstr("ヴェルトルーン"));

    // Only the first message has the right prefix and a valid number.
    for (const char* message : {"banner:42", "banner", "banner:", "banner:-1", "other:7"})
        view->CallbackFromJS(message);
    // On this host even a well-formed message is ignored.
    page->LoadUrl("https://" + Server().Profile().alternateHosts.api + "/webview/info/index.php");
    view->CallbackFromJS("banner:43");
    EXPECT_THAT(banners, testing::ElementsAre(42));
}

}  // namespace
}  // namespace veltrune
