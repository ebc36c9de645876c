#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "engine/base/date_time.h"
#include "engine/base/json.h"
#include "framework/widget/widget_base.h"
#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class HomeBattleButton;
class HomeSceneMainPopupBase;
class LoginBonusPopupBase;
class UITouchMask;
struct CampaignLoginBonusMasterValue;

/// The first page of the battle tab: the two battle buttons, the menu buttons with their badges, and the popups that
/// greet the player on arrival.
class BattleTopUI : public WidgetBase, public HomeSceneUIBase {
public:
    /// Each action runs once this page has closed.
    void Init(Action singleButtonCallback, Action versusButtonCallback);

    void PageOpen() override;
    void PageClose(Action callback) override;
    bool IsOpened() const override { return _isOpened; }

    void SetPrivateBattleInviteIcon(bool isInvite);
    /// Hides the invitation mark, remembering whether it showed; `OnPrivateBattleInviteIcon` brings it back so.
    void OffPrivateBattleInviteIcon();
    void OnPrivateBattleInviteIcon();

private:
    void SetupBattleButton(Ref<HomeBattleButton> button, Ref<HomeBattleButton> other, Action onClosed);
    void SetupMenuButtons();
    void SetupEventButton();
    /// The action runs only while the page is open and uncovered.
    void SetMenuButton(const char* name, Action action);
    void SetTopButtonIcon(bool isFriend, bool isInfo, bool isPresent, bool isQuest);

    void SetWating();
    void Slide(bool isIn);
    void ObjectMoveTo(const char* name, const Vec3& fromPos, const Vec3& toPos);
    void Leave(const Action& callback);
    void OpenPopup(Ref<HomeSceneMainPopupBase> popup);
    void OpenInformation();
    /// What closing a popup of this page does.
    void PopupClose() { Reload(); }
    /// Runs `next` at once, or when the player has acknowledged an announced maintenance.
    void AfterMainteNotice(Action next);

    void Reload();
    void ApplyBattleMenu(const Json& reply);
    void QueueArrivalPopups(const Json& reply);
    void NextReloadEvent();
    void ShowCampaignLoginBonus();
    void ShowLoginBonus(LoginBonusPopupBase& popup);
    void ShowStartupInfo(const Json& info);
    void AddTouchMask(const WidgetBase& ui);
    void RemoveTouchMask();

    Ref<HomeBattleButton> _buttonSingle;
    Ref<HomeBattleButton> _buttonMulti;
    Vec3 _leftMoveOriginPos{0};
    Vec3 _rightMoveOriginPos{0};
    Ref<HomeSceneMainPopupBase> _popup;
    bool _isOpened = false;
    bool _isInvite = false;

    // From the last battle menu.
    bool _isQuestIcon = false;
    bool _isSpQuestIcon = false;
    bool _isSpecialQuest = false;
    uint32_t _dailyCampaign = 0;
    std::optional<DateTime> _mainteNoticeDate;

    /// The arrival popups still to show, of which the first `_loginBonusesLeft` share the touch mask.
    std::deque<Action> _reloadEvents;
    std::deque<std::shared_ptr<const CampaignLoginBonusMasterValue>> _campaignLoginBonusQ;
    size_t _loginBonusesLeft = 0;
    Ref<UITouchMask> _touchMask;
};

}  // namespace veltrune
