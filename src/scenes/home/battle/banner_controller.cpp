/*
 * Builds the strip of banners, keeps its dots in step with the banner shown, and opens what a
 * tapped banner points to. Setup has to run first, as it finds the scroll view that the banners
 * are added to. Arrows and the timer both turn the strip through SetPage, while a banner centred
 * in the scroll view reports to SetDot; both ways end in SetDot, which records the current page
 * for the next turn.
 */
#include "scenes/home/battle/banner_controller.h"

#include "data/data_manager.h"
#include "data/master/banner_master.h"
#include "data/master/event_master.h"
#include "engine/transport/https.h"
#include "engine/ui/layouts.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/story/event/event_scene_manager.h"

namespace veltrune {

// The id is escaped because it stands in a query string, where a character such as & would
// otherwise end the value.
std::string NoticeUrl(uint32_t infoId) {
    return fmt::format("/info/conf.php?id={}&i_id={}", https::Escape(DataManager::Instance().GetUUID()), infoId);
}

void OpenBannerDestination(const BannerMasterValue& banner) {
    const auto mainUI = HomeSceneMainUIManager::Find();
    switch (banner._category) {
        case BannerCategory::kInfo: CommonWebView::Create(NoticeUrl(banner._detailId)); break;
        case BannerCategory::kBox: mainUI->DirectTransitionToCardShop(banner._detailId); break;
        case BannerCategory::kDeck:
        case BannerCategory::kSleeve:
        case BannerCategory::kSkin:
        case BannerCategory::kMat: mainUI->DirectTransitionToShop(banner._category); break;
        case BannerCategory::kEvent:
            // An event may have closed while its banner is still on show; the tap then does
            // nothing.
            if (EventMaster::Instance().IsOpenEvent(banner._detailId))
                EventSceneManager::ReplaceScene(banner._detailId, false);
            break;
        default: break;
    }
}

void BannerController::Setup() {
    _strip = GetChildren("TopUI/Banner");
    _center = _strip.GetChildren<CenterOnChild>("ScrollView/Grid");
    // Keeps the dots and the current page right when centring comes from a swipe.
    _center->onCenter = Bind([this](Ref<Object> banner) { SetDot(banner); });
    CreateBannerList();
    SetButtonMotionAndCallback(_strip.GetChildren("LeftArrow"), [this] { PrevBanner(); });
    SetButtonMotionAndCallback(_strip.GetChildren("RightArrow"), [this] { NextBanner(); });
}

// Banner and dot are added in pairs, so the same index in both lists belongs together. With no
// banners no dot is set, and the arrows appear only from two banners on.
void BannerController::CreateBannerList() {
    const SceneObject dots = _strip.GetChildren("DotBase/Grid");
    for (const auto& row : BannerMaster::Instance().GetNowBannerList()) {
        const SceneObject banner =
            WidgetManager::CreateTemplate("UI/Scenes/HomeScene/Banner/Banner", _center->GetObject());
        banner->SetName(std::to_string(_bannerList.size()));
        ReplaceTexture(banner, fmt::format("Image/Banner/{}", row->_bannerId));
        SetButtonMotionAndCallback(banner, [row] { OpenBannerDestination(*row); });
        _bannerList.push_back(banner);
        _dotList.push_back(WidgetManager::CreateTemplate("UI/Scenes/HomeScene/Banner/DotOff", dots));
    }
    _center->GetObject().GetComponent<Grid>()->Reposition();
    dots.GetComponent<Grid>()->Reposition();
    if (!_bannerList.empty()) SetDot(_bannerList.front());
    SetActiveArrow(_bannerList.size() > 1);
}

void BannerController::SetActiveArrow(bool flg) {
    for (const char* arrow : {"LeftArrow", "RightArrow"}) _strip.GetChildren(arrow).SetActive(flg);
}

void BannerController::SetPage(int no) {
    const int count = static_cast<int>(_bannerList.size());
    if (count == 0) return;
    // Adding the count wraps both ends: with 3 banners, page -1 becomes 2 and page 3 becomes 0.
    const Ref<Object> banner = _bannerList[(no + count) % count];
    _center->CenterOn(banner);
    // Set at once, so that a quick second press counts on from the new page without waiting for
    // onCenter.
    SetDot(banner);
}

// Also moves _nowBanner. An object that is not in the list leaves it unchanged and turns the dots
// off.
void BannerController::SetDot(Ref<Object> banner) {
    for (size_t i = 0; i < _bannerList.size(); ++i) {
        const bool isShown = _bannerList[i] == banner;
        if (isShown) _nowBanner = static_cast<int>(i);
        ReplaceSprite(_dotList[i], isShown ? "ButtonBannerDot2" : "ButtonBannerDot1");
    }
}

// Counted each frame, as a routine would end for good when the tab is deactivated.
void BannerController::OnUpdate() { BannerAutoMove(); }

void BannerController::BannerAutoMove() {
    _waited += Time::DeltaTime();
    if (_waited < kBannerWaitTime) return;
    // Starts again from 0, so time beyond the wait is dropped and a very long frame still turns
    // only one page.
    _waited = 0;
    NextBanner();
}

}  // namespace veltrune
