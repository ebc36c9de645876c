#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/widget/widget_base.h"

namespace veltrune {

class Anim2DBase;
struct BonusBalloonFields;
struct CampaignLoginBonusMasterValue;

/// Where the player stands in one calendar of rewards, and who presents it.
struct LoginBonusPopupModel {
    static constexpr uint32_t kDefaultSkinId = 100;

    /// The calendar that is open now, presented by the leader of the main deck.
    static LoginBonusPopupModel Daily();
    static LoginBonusPopupModel Campaign(const CampaignLoginBonusMasterValue& campaign);

    /// Whether today is one of the calendar's days.
    bool HasToday() const { return _loginCount >= 1 && _loginCount <= std::min<size_t>(_rewards.size(), _maxDay); }
    bool MaxFlg() const { return _loginCount >= _maxDay; }
    /// Only when there is today.
    const std::string& GetTodayReward() const { return _rewards.at(_loginCount - 1); }

    uint32_t _maxDay = 0;
    std::vector<std::string> _rewards;
    /// The days received, today included.
    uint32_t _loginCount = 0;
    uint32_t _skinId = kDefaultSkinId;
    /// Null when nobody has a line for today.
    std::shared_ptr<const BonusBalloonFields> _balloon;
};

/// Stamps today on a calendar and has a leader hand over the reward, which the server has already granted.
/// It starts by itself. With nothing to show it closes in the next frame, and still calls back.
class LoginBonusPopupBase : public WidgetBase {
public:
    /// Runs when the popup closes.
    void SetCallback(Action callback) { _callback = std::move(callback); }
    void Close();

protected:
    void Present(LoginBonusPopupModel model);
    /// The back key, before the close button has appeared.
    virtual void RefuseBackKey() {}

private:
    void SetRewardView();
    void CreateOverlays();
    Routine SetAlreadyStamp();
    static Routine StampFadeIn(std::vector<Ref<Anim2DBase>> stamps);
    void PlayStampPush();
    void PlayCharaIn();
    void ShowReward();
    void SetActiveWord();
    void PlayItem();
    void ScaleGetRewardIcon();
    void SetReplaceWordAndExpression();
    void SetActiveCloseButton();
    void ToggleOverlays();
    void CallbackBackKey();
    void Finish();

    Ref<Anim2DBase> CreateStamp(uint32_t day) const;
    std::string SkinPicture(int expression) const;

    LoginBonusPopupModel _model;
    Action _callback;
    bool _backKeyEnable = false;
    SceneObject _rewardIconPanel;
    SceneObject _wordPanel;
    SceneObject _closePanel;
    Ref<Anim2DBase> _charaAnim;
    Ref<Anim2DBase> _itemAnim;
};

class LoginBonusPopup : public LoginBonusPopupBase {
public:
    static constexpr uint32_t kMaxDay = 15;

    static Ref<LoginBonusPopup> Create();

private:
    void RefuseBackKey() override;
};

class CampaignLoginBonusPopup : public LoginBonusPopupBase {
public:
    static constexpr uint32_t kMaxDay = 10;

    static Ref<CampaignLoginBonusPopup> Create(std::shared_ptr<const CampaignLoginBonusMasterValue> masterData);
};

}  // namespace veltrune
