/*
 * Fills and runs two popups of the home screen, one showing a startup announcement and one an
 * announced maintenance time. Each `Create` builds its popup from a template and fills it through
 * `Init`; opening it is left to the caller. Closing the startup popup reports its id to the
 * server, while closing the maintenance popup runs the action it was given.
 */
#include "scenes/home/battle/notice_popups.h"

#include "data/data_manager.h"
#include "data/master/banner_master.h"
#include "framework/framework.h"
#include "framework/string_extension.h"
#include "net/http_manager.h"
#include "scenes/home/battle/banner_controller.h"

namespace veltrune {
namespace {

const char* WeekdayName(DateTime date) {
    // DateTime's first day was a Thursday.
    constexpr const char* kNames[] = {"木", "金", "土", "日", "月", "火", "水"};
    const int64_t days = (date.Date() - DateTime()) / DateTime::kSecondsPerDay;
    // The remainder is shifted because it is negative for days before the first one: day 10 gives
    // 3, a Sunday, and day -1 gives 6, a Wednesday.
    return kNames[(days % 7 + 7) % 7];
}

}  // namespace

Ref<StartupPopup> StartupPopup::Create(const Json& infoData) {
    const auto popup = WidgetManager::CreateTemplate<StartupPopup>("UI/Scenes/HomeScene/StartupPopup");
    // Only the first record is shown, so the list must not be empty; `BattleTopUI` checks that
    // before it queues the popup.
    popup->Init(infoData.front());
    return popup;
}

void StartupPopup::Init(const Json& record) {
    _infoId = NumberAt<uint32_t>(record, "info_id");
    ReplaceSprite("Popup/Icon", fmt::format("Icon{}", NumberAt<uint32_t>(record, "info_type")));
    ReplaceTextString("Popup/Title/Label", TextAt(record, "title"));
    ReplaceTextString("Popup/Info/Label", StringExtension::ReplaceNewLine(TextAt(record, "body_text")));

    const auto banner = BannerMaster::Instance().TryGetValue(NumberAt<uint32_t>(record, "banner_id"));
    if (banner) ReplaceTexture("Popup/Banner", fmt::format("Image/Banner/{}", banner->_bannerId));
    SetButtonMotionAndCallback("Popup/Banner", [this, banner] {
        // Keeps a tap on a popup that is not open from leading to the banner's destination.
        if (!IsOpen()) return;
        Close();
        // Without a known banner the template's picture stays, and a tap on it only closes the
        // popup.
        if (banner) OpenBannerDestination(*banner);
    });
    SetButtonMotionAndCallback("Popup/CloseButton", [this] { Close(); });
}

void StartupPopup::Close() {
    // The banner and the close button both end here, and the report goes out only if the popup was
    // open.
    if (!IsOpen()) return;
    PopupBase::Close();
    AsyncConnection(_infoId);
}

void StartupPopup::AsyncConnection(uint32_t infoId) {
    const Json param = {{"uuid", DataManager::Instance().GetUUID()}, {"i_id", infoId}};
    HttpManager::Instance().Post("/webview/info/startup_conf.php", param, {}, {}, HttpManager::CallbackKind::kAsync);
}

Ref<MainteNoticePopup> MainteNoticePopup::Create(DateTime mainteTime, Action callback) {
    const auto popup = WidgetManager::CreateTemplate<MainteNoticePopup>("UI/Scenes/HomeScene/MainteNoticePopup");
    popup->Init(mainteTime, std::move(callback));
    return popup;
}

void MainteNoticePopup::Init(DateTime mainteTime, Action callback) {
    _callBack = std::move(callback);
    // The time is printed as given, so the caller converts it from server time. Month 3 and minute
    // 7 appear as 03 and 07.
    ReplaceTextString("Popup/MainteLabel",
                      fmt::format("{}/{:02}/{:02}({}) {:02}:{:02}", mainteTime.Year(), mainteTime.Month(),
                                  mainteTime.Day(), WeekdayName(mainteTime), mainteTime.Hour(), mainteTime.Minute()));
    SetButtonMotionAndCallback("Popup/CloseButton", Bind([this] {
                                   // Closing starts before the action runs, as the action may
                                   // leave the page.
                                   Close();
                                   Call(_callBack);
                               }),
                               false, SoundEffectDefine::kNegativeTouch);
}

VELTRUNE_COMPONENT(StartupPopup);
VELTRUNE_COMPONENT(MainteNoticePopup);

}  // namespace veltrune
