/*
 * Runs a tab made of a menu and five further pages, of which _othersKind names the current one.
 * Menu entries either act at once or first slide the menu out and then enter a page. Enter and
 * BackButtonCallback set the kind before opening, because PageOpen and Page() look the page up by
 * it. Leaving a page works the other way round: it closes first, and the kind changes in the
 * callback that follows.
 */
#include "scenes/home/tabs/home_scene_others_ui.h"

#include "data/master/login_bonus_master.h"
#include "data/option_data.h"
#include "data/time_utils.h"
#include "data/user/user_login_bonus.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/popup/masks.h"
#include "framework/widget/header.h"
#include "scenes/home/bonus/login_bonus_popups.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/home/others/environment_setting_ui.h"
#include "scenes/home/others/history_ui.h"
#include "scenes/home/others/others_information_ui.h"
#include "scenes/startup/account_popups.h"
#include "scenes/startup/cache_clear_scene_manager.h"
#include "scenes/startup/logo_scene_manager.h"
#include "scenes/startup/title_ui.h"

namespace veltrune {
namespace {

using Movement = HomeSceneMovementBase;

}  // namespace

void OthersTopUI::Setup() {
    // The position in this list is the button's index, which SetUpMenu relies on when it binds the
    // callbacks. It also decides the column: even indices go left and odd ones right, so
    // AccountManagement is on the left and GameRule on the right.
    for (const char* name : {"AccountManagement", "GameRule", "Help", "Infomation", "Settings", "LoginBonus", "Support",
                             "History", "CacheClear", "ToTitle"}) {
        _buttonList.push_back(GetChildren(fmt::format("{}Button", name)));
    }
    _title = GetChildren("Title");
    Header::SetTitlePosition(_title);
    SetWating();
}

// Puts the title and buttons where the opening slide starts, off their resting places. Setup calls
// it for the first opening and PageClose for each later one.
void OthersTopUI::SetWating() {
    _title.SetLocalPositionX(Movement::kTitleSlideOutPosX);
    for (size_t i = 0; i < _buttonList.size(); ++i) {
        _buttonList[i].SetLocalPositionX(i % 2 == 0 ? kSlideInLeftPosX : kSlideInRightPosX);
    }
}

void OthersTopUI::SetUIChangeButtonCallback(int buttonIndex, Action callback, bool closePageFirst) {
    // An index past the end is ignored: with ten buttons, 10 binds nothing.
    if (buttonIndex >= std::ssize(_buttonList)) return;
    // With closePageFirst the callback becomes the continuation of PageClose, so it runs after the
    // buttons have slid out and not on the press itself.
    SetButtonMotionAndCallback(_buttonList[buttonIndex],
                               closePageFirst ? Action(Bind(&OthersTopUI::PageClose, callback)) : callback);
}

void OthersTopUI::PageOpen() {
    Movement::SlideX(_title, Movement::kTitleSlideInPosX, 0);
    // The menu counts as open only when the last button has arrived, so IsOpened stays false
    // during the first slide in.
    SlideButtons({kSlideInLeftPosX, kSlideInRightPosX}, {kDefaultLeftPosX, kDefaultRightPosX},
                 Bind([this] { _isOpened = true; }));
}

void OthersTopUI::PageClose(Action callback) {
    // The profile popup is closed first, and the slide starts from its callback. The menu stops
    // counting as open as soon as that slide begins.
    HomeSceneManager::Current()->CloseProfilePopup(Bind([this, callback] {
        _isOpened = false;
        // The title leaves from wherever it is now, so it does not jump if it has not reached its
        // place.
        Movement::SlideX(_title, _title.GetLocalPosition().x, Movement::kTitleSlideOutPosX);
        SlideButtons({kDefaultLeftPosX, kDefaultRightPosX}, {kSlideOutLeftPosX, kSlideOutRightPosX},
                     Bind([this, callback] {
                         // The buttons have ended at their slide-out places and must return to the
                         // starting side before the callback, which may lead to the menu being
                         // opened again.
                         SetWating();
                         Call(callback);
                     }));
    }));
}

void OthersTopUI::SlideButtons(Columns from, Columns to, Action onEnd) {
    Ref<TweenPosition> last;
    for (size_t i = 0; i < _buttonList.size(); ++i) {
        last = Movement::SlideX(_buttonList[i], from[i % 2], to[i % 2]);
        // Both buttons of a row share a delay and each row waits one step longer: indices 0 and 1
        // wait one step, 8 and 9 wait five.
        last->SetDelay(static_cast<float>(i / 2 + 1) * Movement::kSlideStartDelay);
    }
    // Only the last button reports the end, as no other has a longer delay. The button list must
    // not be empty, or there would be no tween to attach this to.
    last->onFinished.Set(std::move(onEnd));
}

void HomeSceneOthersUI::Setup() {
    using enum OthersKind;
    const auto top = GetChildren<OthersTopUI>("OthersTopUI");
    top->Setup();
    SetUpMenu(*top);

    const auto information = GetChildren<OthersInformationUI>("OthersInformationUI");
    const auto setting = GetChildren<EnvironmentSettingUI>("EnvironmentSettingUI");
    const auto history = GetChildren<OthersHistoryUI>("OthersHistoryUI");
    const auto purchased = GetChildren<PurchasedHistoryUI>("PurchasedHistoryUI");
    const auto received = GetChildren<ReceivedHistoryUI>("ReceivedHistoryUI");
    // The order must match OthersKind, because Page() uses the kind as an index: kPurchasedHistory
    // is 4 and finds the purchased page.
    _pageLayoutList = {&*top, &*information, &*setting, &*history, &*purchased, &*received};

    // All the pages share this one action; where it leads depends on the kind at the time it runs.
    const Action back = Bind(&HomeSceneOthersUI::BackButtonCallback);
    information->Setup(back);
    setting->Setup(back);
    history->Setup(back);
    history->SetOnPushedPurhcasedHistoryButton(Bind(&HomeSceneOthersUI::PurchasedHistoryCallback));
    history->SetOnPushedReceivedHistoryButton(Bind(&HomeSceneOthersUI::ReceivedHistoryCallback));
    purchased->Bootstrap(back);
    received->Bootstrap(back);
}

void HomeSceneOthersUI::SetUpMenu(OthersTopUI& menu) {
    int index = 0;
    // Each call takes the next index, so the calls below must follow the order of names in
    // OthersTopUI::Setup. The fourth call gets index 3, the Infomation button. Adding or removing
    // one shifts all that come after it. Entries that lead to another page of this tab pass true,
    // so that the menu is out of the way before Enter opens the page.
    const auto bind = [&](Action callback, bool closePageFirst) {
        menu.SetUIChangeButtonCallback(index++, std::move(callback), closePageFirst);
    };
    bind(&HomeSceneOthersUI::AccountManagementButtonCallback, false);
    bind(&HomeSceneOthersUI::GameRuleButtonCallback, false);
    bind(Bind(&HomeSceneOthersUI::HelpButtonCallback), false);
    bind(Bind(&HomeSceneOthersUI::OthersInformationCallback), true);
    bind(Bind(&HomeSceneOthersUI::EnvironmentSettingCallback), true);
    bind(Bind(&HomeSceneOthersUI::LoginBonusButtonCallback), false);
    bind(&HomeSceneOthersUI::SupportButtonCallback, false);
    bind(Bind(&HomeSceneOthersUI::HistoryButtonCallback), true);
    bind(&HomeSceneOthersUI::CacheClearCallback, false);
    bind(&HomeSceneOthersUI::ToTitleButtonCallback, false);
}

void HomeSceneOthersUI::AccountManagementButtonCallback() { AccountPopup::Create(); }

void HomeSceneOthersUI::GameRuleButtonCallback() { OthersInformationUI::OpenPage(OtherPageKind::kGameRule); }

void HomeSceneOthersUI::SupportButtonCallback() { OthersInformationUI::OpenPage(OtherPageKind::kSupport); }

void HomeSceneOthersUI::CacheClearCallback() { CacheClearPopup::Create(); }

void HomeSceneOthersUI::ToTitleButtonCallback() { LogoSceneManager::ReplaceScene(); }

void HomeSceneOthersUI::PurchasedHistoryCallback() {
    // The kind is still that of the history page here, so Page() closes that one; Enter switches
    // the kind only afterwards.
    Page().PageClose(Bind(&HomeSceneOthersUI::Enter, OthersKind::kPurchasedHistory));
}

void HomeSceneOthersUI::ReceivedHistoryCallback() {
    Page().PageClose(Bind(&HomeSceneOthersUI::Enter, OthersKind::kReceivedHistory));
}

void HomeSceneOthersUI::PageOpen() {
    if (IsTopView()) {
        HomeSceneMainUIManager::OthersButtonHide();
    } else {
        HomeSceneMainUIManager::OthersButtonView();
    }
    Page().PageOpen();
}

void HomeSceneOthersUI::PageClose(Action callback) {
    // The kind is reset only after closing, so Page() and IsOpened refer to the closing page until
    // it is done. The caller's callback then already finds the tab on its menu.
    Page().PageClose(Bind([this, callback] {
        _othersKind = OthersKind::kTop;
        Call(callback);
    }));
}

void HomeSceneOthersUI::Enter(OthersKind kind) {
    _othersKind = kind;
    PageOpen();
    // The handler reads _othersKind when the key is pressed. On the settings page it saves the
    // options before the page starts to close, and the step back follows once the page has closed.
    HomeSceneManager::SetBackKeyCallback(Bind([this] {
        if (_othersKind == OthersKind::kEnvironmentSetting) OptionData::Instance().SaveOptionAndSetting();
        Page().PageClose(Bind(&HomeSceneOthersUI::BackButtonCallback));
    }));
}

void HomeSceneOthersUI::BackButtonCallback() {
    using enum OthersKind;
    HomeSceneManager::SetBackKeyCallback(nullptr);
    // Goes up one level: from either history list to the history page, and from anywhere else to
    // the menu. From kReceivedHistory it takes two calls to reach kTop.
    _othersKind = _othersKind == kPurchasedHistory || _othersKind == kReceivedHistory ? kOthersHistory : kTop;
    PageOpen();
}

void HomeSceneOthersUI::HelpButtonCallback() const {
    // A press while the menu is still sliding is ignored.
    if (IsOpened()) CommonWebView::CreateAsHelp(TitleOptionPopup::GetUUID(), 0);
}

void HomeSceneOthersUI::LoginBonusButtonCallback() {
    const auto today = TimeUtils::CalcLoginBonusRange(DateTime::Now());
    std::vector<std::shared_ptr<const CampaignLoginBonusMasterValue>> campaigns;
    for (const auto& campaign : CampaignLoginBonusMaster::Instance().GetNowData()) {
        const auto row = UserCampaignLoginBonus::Instance().TryGetValue(campaign->_campaignId);
        // A campaign is shown only if the player has a record for it whose login date lies within
        // today's range, both ends included.
        if (row && row->_loginDate >= today.beganOn && row->_loginDate <= today.endedOn) campaigns.push_back(campaign);
    }
    StartRoutine(ShowLoginBonusPopups(std::move(campaigns)));
}

Routine HomeSceneOthersUI::ShowLoginBonusPopups(
    std::vector<std::shared_ptr<const CampaignLoginBonusMasterValue>> campaigns) {
    // One mask serves the whole sequence. It is moved behind each popup in turn, so it also covers
    // the gaps between them.
    const Ref<UITouchMask> blocker = UITouchMask::Create(nullptr);
    for (const auto& campaign : campaigns) {
        const auto popup = CampaignLoginBonusPopup::Create(campaign);
        blocker->SetDepthBehind(&*popup);
        // The flag is shared because the popup's callback and this routine both use it, and either
        // may outlive the other.
        const auto isClosed = std::make_shared<bool>(false);
        popup->SetCallback([isClosed] { *isClosed = true; });
        while (!*isClosed) co_await NextFrame();
    }
    const auto daily = LoginBonusPopup::Create();
    blocker->SetDepthBehind(&*daily);
    // The routine does not wait for the daily popup, which comes last, so its callback holds the
    // mask and removes it. With no campaigns the loop is skipped and this popup appears at once.
    daily->SetCallback([blocker] {
        if (blocker) blocker->DestroySceneObject();
    });
}

VELTRUNE_COMPONENT(OthersTopUI);
VELTRUNE_COMPONENT(HomeSceneOthersUI);

}  // namespace veltrune
