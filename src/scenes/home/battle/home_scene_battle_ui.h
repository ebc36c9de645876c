#pragma once

#include <array>

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class BattleTopUI;
class BattleVersusUI;
class PopupBase;

/// The home screen's battle tab: four pages, which lead to every kind of battle.
class HomeSceneBattleUI : public WidgetBase, public HomeSceneUIBase {
public:
    /// `kPrivateBattle` is the versus page with the private-battle popup open.
    enum class ViewKind { kMain, kSingle, kVersus, kTutorial, kPrivateBattle };
    /// The popup that covers the tab.
    enum class SubViewKind { knone, kFriend, kPresentBox, kQuest };

    void Init(ViewKind viewKind);

    void PageOpen() override;
    /// The tab then reopens on its main page.
    void PageClose(Action callback) override;
    bool IsOpened() const override { return Page().IsOpened(); }

    bool IsMainView() const { return _viewKind == ViewKind::kMain; }
    SubViewKind GetSubViewKind() const { return _subViewKind; }
    void SetSubViewKind(SubViewKind subViewKind) { _subViewKind = subViewKind; }
    static void SetBattleUISubViewKind(SubViewKind subViewKind);

    void PrivateBattleInviteCheck();
    void SetPrivateBattleInviteIcon(bool isInvite);

protected:
    using WidgetBase::Init;

private:
    HomeSceneUIBase& Page() const { return *_pageLayoutList.at(static_cast<size_t>(_viewKind)); }
    HomeSceneUIBase* SetUpVersusPage();
    HomeSceneUIBase* SetUpSinglePage();
    HomeSceneUIBase* SetUpTutorialPage();
    // The page actions. Those that open a page come after the page before it has closed itself.
    void SingleButtonCallback();
    void VersusButtonCallback();
    void BackToMainButtonCallback();
    void BackToSingleButtonCallback();
    static void RankButtonCallback();
    static void CasualButtonCallback();
    void PrivateButtonCallback();
    static void StoryButtonCallback();
    static void PracticeButtonCallback();
    void TutorialButtonCallback();
    void OpenPage(ViewKind viewKind);

    ViewKind _viewKind = ViewKind::kMain;
    SubViewKind _subViewKind = SubViewKind::knone;
    /// By `ViewKind`. The pages are parts of this tab, and last as long as it does.
    std::array<HomeSceneUIBase*, 4> _pageLayoutList{};
    Ref<BattleTopUI> _topUI;
    Ref<BattleVersusUI> _versusUI;
    Ref<PopupBase> _privateBattlePopup;
};

}  // namespace veltrune
