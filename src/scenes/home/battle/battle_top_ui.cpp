/*
 * Runs the landing page of the battle tab, whose menu and battle buttons act only while
 * `_isOpened` is set. `PageOpen` slides and fades the parts in and posts for the battle menu; the
 * reply sets the badges, the maintenance date and a queue of arrival popups, which
 * `NextReloadEvent` shows one after another. Closing a popup opened from the menu posts again.
 * `PageClose` closes the profile popup and the popup held in `_popup`, then `Leave` moves the
 * parts out and runs the caller's action. `Init` must come first, as it finds the buttons and
 * records their home positions.
 */
#include "scenes/home/battle/battle_top_ui.h"

#include "data/data_manager.h"
#include "data/master/banner_master.h"
#include "data/master/event_master.h"
#include "data/master/login_bonus_master.h"
#include "data/time_utils.h"
#include "data/user/user_login_bonus.h"
#include "engine/transport/https.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/popup/masks.h"
#include "net/http_manager.h"
#include "net/track_event.h"
#include "scenes/home/battle/banner_controller.h"
#include "scenes/home/battle/home_battle_button.h"
#include "scenes/home/battle/notice_popups.h"
#include "scenes/home/bonus/login_bonus_popups.h"
#include "scenes/home/friend/friend_popup.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/home/present/present_box_popup.h"
#include "scenes/home/quest/quest_popup.h"
#include "scenes/story/event/event_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

constexpr float kFadeDuration = 0.2f;
constexpr float kMoveDuration = 0.1f;
constexpr float kMoveX = 750;
constexpr float kMoveY = 120;
/// Far enough for the whole strip, arrows included, to leave the screen.
constexpr float kBannerMoveX = 1200;
constexpr float kBattlePageViewDuration = 0.2f;
constexpr float kBattleButtonCloseX = 1500;
constexpr const char* kMenuButtons[] = {"QuestButton", "InfoButton", "PresentButton", "FriendButton"};
constexpr char kInviteIcon[] = "MultiButton/InviteIcon";
constexpr char kLoginEvent[] = "login";

// The server sends its flags as numbers, and anything but 0 counts as set.
bool FlagAt(const Json& reply, std::string_view key) { return NumberAt(reply, key) != 0; }

}  // namespace

void BattleTopUI::Init(Action singleButtonCallback, Action versusButtonCallback) {
    _buttonSingle = GetChildren<HomeBattleButton>("SingleButton");
    _buttonMulti = GetChildren<HomeBattleButton>("MultiButton");
    _buttonSingle->CreateButton(HomeBattleButton::Kind::kSingle);
    _buttonMulti->CreateButton(HomeBattleButton::Kind::kMulti);
    SetupBattleButton(_buttonSingle, _buttonMulti, std::move(singleButtonCallback));
    SetupBattleButton(_buttonMulti, _buttonSingle, std::move(versusButtonCallback));

    // Both home positions are read before `SetWating` shifts the objects. Read afterwards, the
    // shifted place would count as home, and the page would open with the event button 750 units
    // too far left.
    _leftMoveOriginPos = GetChildren("EventButton").GetLocalPosition();
    _rightMoveOriginPos = GetChildren("Banner").GetLocalPosition();
    SetupMenuButtons();
    SetupEventButton();
    SetWating();
}

void BattleTopUI::SetupBattleButton(Ref<HomeBattleButton> button, Ref<HomeBattleButton> other, Action onClosed) {
    // `_isOpened` drops at once, so a second tap during the wait below finds the page closed. The
    // tapped button sends itself off the screen when its click is accepted, so only the other one
    // is told to go here.
    const Action next = Bind([this, other, onClosed] {
        _isOpened = false;
        other->SetScreenOut();
        OffPrivateBattleInviteIcon();
        // `Leave` puts the battle buttons at -1500 and 1500 in one step, without a tween. The wait
        // of 0.2 seconds lets their leaving animation be seen before that jump.
        Delay(kBattlePageViewDuration, [this, onClosed] {
            PageClose(onClosed);
            OnPrivateBattleInviteIcon();
        });
    });
    button->SetOnClickCallback([this, next] {
        // On false the button switches its own collider off and skips the click animation;
        // `SetOnScreen` switches the collider on again.
        if (!_isOpened) return false;
        AfterMainteNotice(next);
        return true;
    });
}

void BattleTopUI::SetMenuButton(const char* name, Action action) {
    SetButtonMotionAndCallback(name, [this, action] {
        if (_isOpened && !_popup) action();
    });
}

void BattleTopUI::SetupMenuButtons() {
    SetMenuButton("FriendButton", [this] { OpenPopup(FriendPopup::Create()); });
    SetMenuButton("InfoButton", [this] { OpenInformation(); });
    SetMenuButton("PresentButton", [this] { OpenPopup(PresentBoxPopup::Create()); });
    // The four values are read when the button is tapped, not here, so the popup gets those of the
    // latest battle menu.
    SetMenuButton("QuestButton", [this] {
        OpenPopup(QuestPopup::Create(_dailyCampaign, _isSpecialQuest, _isQuestIcon, _isSpQuestIcon));
    });
}

void BattleTopUI::SetupEventButton() {
    const uint32_t eventId = EventMaster::Instance().GetOpenEventID();
    ReplaceSprite("EventButton", eventId != 0 ? "IconEvent2" : "IconEvent");
    // Id 0 means that no event is open. The button then gets no action and loses its press motion,
    // but stays visible with the other icon.
    if (eventId == 0) return GetChildren("EventButton").RemoveComponent<ButtonMotion>();
    SetMenuButton("EventButton", [this, eventId] {
        AfterMainteNotice([eventId] { EventSceneManager::ReplaceScene(eventId, false); });
    });
}

void BattleTopUI::SetPrivateBattleInviteIcon(bool isInvite) {
    _isInvite = isInvite;
    GetChildren(kInviteIcon).SetActive(isInvite);
}

void BattleTopUI::OffPrivateBattleInviteIcon() {
    // The mark's visible state is what gets remembered, so each call needs
    // `OnPrivateBattleInviteIcon` before the next one: a second call in a row would read the
    // hidden mark and remember false. An invitation that arrives in between still wins, since
    // `SetPrivateBattleInviteIcon` overwrites the remembered value.
    _isInvite = GetChildren(kInviteIcon).GetActive();
    GetChildren(kInviteIcon).SetActive(false);
}

void BattleTopUI::OnPrivateBattleInviteIcon() { GetChildren(kInviteIcon).SetActive(_isInvite); }

void BattleTopUI::SetTopButtonIcon(bool isFriend, bool isInfo, bool isPresent, bool isQuest) {
    GetChildren("FriendButton/Icon").SetActive(isFriend);
    GetChildren("InfoButton/Icon").SetActive(isInfo);
    GetChildren("PresentButton/Icon").SetActive(isPresent);
    GetChildren("QuestButton/Icon").SetActive(isQuest);
}

// Puts the parts where `Slide(true)` starts from, so the first opening begins without a jump. The
// offsets here and in `Slide` have to stay equal.
void BattleTopUI::SetWating() {
    SetTopButtonIcon(false, false, false, false);
    for (const char* name : kMenuButtons) GetChildren<Widget>(name)->SetAlpha(0);
    GetChildren("EventButton").SetLocalPosition(_leftMoveOriginPos + Vec3(-kMoveX, kMoveY, 0));
    GetChildren("Banner").SetLocalPosition(_rightMoveOriginPos + Vec3(kBannerMoveX, kMoveY, 0));
    _buttonSingle->SetLocalPositionX(-kBattleButtonCloseX);
    _buttonMulti->SetLocalPositionX(kBattleButtonCloseX);
}

void BattleTopUI::Slide(bool isIn) {
    const auto move = [&](const char* name, const Vec3& origin, float offsetX) {
        // Both directions use the same two end points and only swap them. With an offset of -750
        // the closed place is 750 units left of home and 120 along y.
        const Vec3 closed = origin + Vec3(offsetX, kMoveY, 0);
        ObjectMoveTo(name, isIn ? closed : origin, isIn ? origin : closed);
    };
    move("EventButton", _leftMoveOriginPos, -kMoveX);
    move("Banner", _rightMoveOriginPos, kBannerMoveX);
    _buttonSingle->SetLocalPositionX(isIn ? 0 : -kBattleButtonCloseX);
    _buttonMulti->SetLocalPositionX(isIn ? 0 : kBattleButtonCloseX);
}

void BattleTopUI::ObjectMoveTo(const char* name, const Vec3& fromPos, const Vec3& toPos) {
    TweenPosition::Begin(*GetChildren(name), kMoveDuration, fromPos, toPos);
}

void BattleTopUI::PageOpen() {
    Ref<TweenAlpha> fade;
    for (const char* name : kMenuButtons) fade = TweenAlpha::Begin(*GetChildren(name), kFadeDuration, 0, 1);
    // The four fades start together and last equally long, so the last one speaks for all of them.
    // Until it ends, `_isOpened` stays false and taps are turned away.
    fade->onFinished.Set(Bind([this] { _isOpened = true; }));
    Slide(true);
    _buttonSingle->SetOnScreen();
    _buttonMulti->SetOnScreen();
    Reload();
}

void BattleTopUI::PageClose(Action callback) {
    // The steps are chained through callbacks: the profile popup closes, then this page's own
    // popup if there is one, and only then does the page leave.
    HomeSceneManager::Current()->CloseProfilePopup(Bind([this, callback] {
        _isOpened = false;
        if (!_popup) return Leave(callback);
        _popup->SetCloseEndCallback(Bind([this, callback] { Leave(callback); }));
        _popup->Close();
    }));
}

// The callback runs as soon as the fades and slides have started, so the next page can open while
// this one is still moving out.
void BattleTopUI::Leave(const Action& callback) {
    for (const char* name : kMenuButtons) TweenAlpha::Begin(*GetChildren(name), kFadeDuration, 0);
    _buttonSingle->SetScreenOut();
    _buttonMulti->SetScreenOut();
    Slide(false);
    _popup = nullptr;
    Call(callback);
}

void BattleTopUI::OpenPopup(Ref<HomeSceneMainPopupBase> popup) {
    // Held so that `SetMenuButton` refuses further taps while the popup is up and `PageClose` can
    // close it first.
    _popup = popup;
    popup->SetCloseButtonCallback(Bind(&BattleTopUI::PopupClose));
    popup->Open();
}

void BattleTopUI::OpenInformation() {
    const Ref<CommonWebView> view =
        CommonWebView::Create("/info/index.php?id=" + https::Escape(DataManager::Instance().GetUUID()));
    view->SetCloseButtonCallback(Bind(&BattleTopUI::PopupClose));
    view->SetBannerCallback([view](uint32_t bannerId) {
        const auto banner = BannerMaster::Instance().TryGetValue(bannerId);
        if (!banner) return;
        // A banner of the information category opens inside the same web view. Other categories
        // lead elsewhere in the game, so the view closes; an unknown id is ignored.
        if (banner->_category == BannerCategory::kInfo) return view->LoadURL(NoticeUrl(banner->_detailId));
        OpenBannerDestination(*banner);
        view->Close();
    });
}

void BattleTopUI::AfterMainteNotice(Action next) {
    // Without an announced date there is nothing to acknowledge, and `next` runs before this
    // method returns.
    if (!_mainteNoticeDate) return next();
    const Ref<MainteNoticePopup> notice = MainteNoticePopup::Create(*_mainteNoticeDate, std::move(next));
    // The tapped button has let go of its touches, and a notice that is dismissed leaves the page open.
    notice->SetCloseEndCallback(Bind([this] {
        // If the player went on, `next` has already cleared `_isOpened` and the buttons must stay
        // away.
        if (!_isOpened) return;
        _buttonSingle->SetOnScreen();
        _buttonMulti->SetOnScreen();
    }));
    notice->Open();
}

// The battle menu and the arrival popups

void BattleTopUI::Reload() {
    if (!TutorialManager::Instance().IsAllCleard()) return;
    // Events left over from an earlier reply go first, so that the count taken in
    // `QueueArrivalPopups` covers only the new ones.
    _reloadEvents.clear();
    // The back key stays off until `ApplyBattleMenu` turns it on again.
    HomeSceneManager::SetBackKeyEnable(false);
    // The reply may arrive after the page is gone, hence the reference that is tested instead of a
    // bare `this`.
    HttpManager::Instance().Post("/home/get_battle_menu.php", [page = Ref<BattleTopUI>(this)](const Json& reply) {
        if (page) page->ApplyBattleMenu(reply);
        return true;
    });
}

void BattleTopUI::ApplyBattleMenu(const Json& reply) {
    _isQuestIcon = FlagAt(reply, "is_quest");
    _isSpQuestIcon = FlagAt(reply, "is_sp_quest");
    _isSpecialQuest = FlagAt(reply, "is_sp_open");
    _dailyCampaign = NumberAt<uint32_t>(reply, "daily_campaign");
    HomeSceneManager::SetBackKeyEnable(true);

    if (DataManager::Instance().RewardFormatResponse(reply)) HomeSceneManager::Current()->UpdateMainUI();
    // The bonus records are stored before the popups are queued, because the popups are created
    // later from the queue.
    if (HasMember(reply, "user_login_bonus")) UserLoginBonus::Instance().SetValue(reply["user_login_bonus"]);
    if (HasMember(reply, "user_campaign_login"))
        UserCampaignLoginBonus::Instance().SetValue(reply["user_campaign_login"]);
    SetTopButtonIcon(FlagAt(reply, "is_friend"), FlagAt(reply, "is_info"), FlagAt(reply, "is_present"),
                     _isQuestIcon || _isSpQuestIcon);
    QueueArrivalPopups(reply);

    // A reply without a date withdraws an earlier notice.
    _mainteNoticeDate.reset();
    if (HasMember(reply, "mainte_notice_date"))
        _mainteNoticeDate = TimeUtils::FromServerTime(DateTime::Parse(TextAt(reply, "mainte_notice_date")));
    // While a notice is pending, a tapped button must not play its leaving animation, since the
    // player may dismiss the notice and stay on the page.
    _buttonSingle->SetClickAnimation(!_mainteNoticeDate);
    _buttonMulti->SetClickAnimation(!_mainteNoticeDate);
    NextReloadEvent();
}

void BattleTopUI::QueueArrivalPopups(const Json& reply) {
    if (const std::string ids = TextAt(reply, "campaign_login_bonus_ids"); !ids.empty()) {
        // The queue and the events must match one to one, so campaigns left from an earlier reply
        // are dropped. Ids missing from the master data add to neither.
        _campaignLoginBonusQ.clear();
        for (const uint32_t id : GameUtils::StringToList(ids)) {
            const auto campaign = CampaignLoginBonusMaster::Instance().TryGetValue(id);
            if (!campaign) continue;
            _campaignLoginBonusQ.push_back(campaign);
            _reloadEvents.push_back(Bind(&BattleTopUI::ShowCampaignLoginBonus));
        }
    }
    if (FlagAt(reply, "is_login_bonus")) {
        TrackEvent::TrackEventSend(kLoginEvent, 1);
        _reloadEvents.push_back([this] { ShowLoginBonus(*LoginBonusPopup::Create()); });
    }
    // Counted before the startup popup is added, which does not share the touch mask. With two
    // known campaigns and the daily bonus the count is 3, even if a fourth event follows.
    _loginBonusesLeft = _reloadEvents.size();

    const Json& info = Member(reply, "startup_info");
    // The lambda keeps its own copy of the record, because it may run long after the reply has
    // gone.
    if (FlagAt(reply, "startup_id") && !info.empty()) _reloadEvents.push_back([this, info] { ShowStartupInfo(info); });
}

void BattleTopUI::NextReloadEvent() {
    if (_reloadEvents.empty()) return;
    const Action next = std::move(_reloadEvents.front());
    // The event leaves the queue before it runs, since it may call this method again itself, as
    // `ShowCampaignLoginBonus` does when it has no campaign to show.
    _reloadEvents.pop_front();
    next();
}

void BattleTopUI::ShowCampaignLoginBonus() {
    if (_campaignLoginBonusQ.empty()) {
        // An event without a campaign still counts as used up; otherwise the count would never
        // reach 0 and the mask would stay.
        if (--_loginBonusesLeft == 0) RemoveTouchMask();
        return NextReloadEvent();
    }
    const auto campaign = _campaignLoginBonusQ.front();
    _campaignLoginBonusQ.pop_front();
    ShowLoginBonus(*CampaignLoginBonusPopup::Create(campaign));
}

void BattleTopUI::ShowLoginBonus(LoginBonusPopupBase& popup) {
    // Counts the popup being shown as done, so 0 in the callback means that it was the last. With
    // two bonuses the first leaves 1 and the mask stays up between them; the second leaves 0 and
    // takes it away.
    --_loginBonusesLeft;
    AddTouchMask(popup);
    popup.SetCallback(Bind([this] {
        if (_loginBonusesLeft == 0) RemoveTouchMask();
        NextReloadEvent();
    }));
}

void BattleTopUI::ShowStartupInfo(const Json& info) {
    const Ref<StartupPopup> popup = StartupPopup::Create(info);
    popup->SetCloseEndCallback(Bind(&BattleTopUI::NextReloadEvent));
    popup->Open();
}

void BattleTopUI::AddTouchMask(const WidgetBase& ui) {
    // One mask serves the whole run of bonuses and is only moved behind the popup now showing.
    if (!_touchMask) _touchMask = UITouchMask::Create(&ui);
    _touchMask->SetDepthBehind(&ui);
}

void BattleTopUI::RemoveTouchMask() {
    if (_touchMask) _touchMask->DestroySceneObject();
    // Cleared so that the next `AddTouchMask` creates a new mask.
    _touchMask = nullptr;
}

VELTRUNE_COMPONENT(BattleTopUI);

}  // namespace veltrune
