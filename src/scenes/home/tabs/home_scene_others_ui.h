#pragma once

#include <array>
#include <memory>
#include <vector>

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

struct CampaignLoginBonusMasterValue;

/// The tab's menu: ten buttons in two columns, which slide without holding up the back key.
class OthersTopUI : public WidgetBase, public HomeSceneUIBase {
public:
    static constexpr float kDefaultLeftPosX = -250;
    static constexpr float kDefaultRightPosX = 250;
    static constexpr float kSlideInLeftPosX = 1000;
    static constexpr float kSlideInRightPosX = 1500;
    static constexpr float kSlideOutLeftPosX = -1500;
    static constexpr float kSlideOutRightPosX = -1000;

    void Setup();
    void SetUIChangeButtonCallback(int buttonIndex, Action callback, bool closePageFirst);

    void PageOpen() override;
    void PageClose(Action callback) override;
    bool IsOpened() const override { return _isOpened; }

private:
    /// The x of the left and of the right column.
    using Columns = std::array<float, 2>;

    void SetWating();
    void SlideButtons(Columns from, Columns to, Action onEnd);

    std::vector<SceneObject> _buttonList;
    SceneObject _title;
    bool _isOpened = false;
};

/// The tab for everything that is not play: account, help, links, settings and histories.
class HomeSceneOthersUI : public WidgetBase, public HomeSceneUIBase {
public:
    enum class OthersKind {
        kTop,
        kOthersInformation,
        kEnvironmentSetting,
        kOthersHistory,
        kPurchasedHistory,
        kReceivedHistory,
    };

    void Setup();
    bool IsTopView() const { return _othersKind == OthersKind::kTop; }

    void PageOpen() override;
    /// The tab opens on its menu the next time.
    void PageClose(Action callback) override;
    bool IsOpened() const override { return Page().IsOpened(); }

private:
    HomeSceneUIBase& Page() const { return *_pageLayoutList[static_cast<size_t>(_othersKind)]; }
    void SetUpMenu(OthersTopUI& menu);
    void Enter(OthersKind kind);
    void BackButtonCallback();

    // The menu, in its order.
    static void AccountManagementButtonCallback();
    static void GameRuleButtonCallback();
    void HelpButtonCallback() const;
    void OthersInformationCallback() { Enter(OthersKind::kOthersInformation); }
    void EnvironmentSettingCallback() { Enter(OthersKind::kEnvironmentSetting); }
    void LoginBonusButtonCallback();
    static void SupportButtonCallback();
    void HistoryButtonCallback() { Enter(OthersKind::kOthersHistory); }
    static void CacheClearCallback();
    static void ToTitleButtonCallback();
    // The history page's two lists, entered once the history page has closed.
    void PurchasedHistoryCallback();
    void ReceivedHistoryCallback();
    Routine ShowLoginBonusPopups(std::vector<std::shared_ptr<const CampaignLoginBonusMasterValue>> campaigns);

    OthersKind _othersKind = OthersKind::kTop;
    /// By kind. They are children of the tab and live as long as it does.
    std::array<HomeSceneUIBase*, 6> _pageLayoutList{};
};

}  // namespace veltrune
