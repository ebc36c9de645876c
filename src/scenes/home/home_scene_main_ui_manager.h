#pragma once

#include <array>
#include <map>

#include "framework/scene/scene_main_ui_base.h"
#include "framework/widget/footer_kind.h"
#include "scenes/home/battle/home_scene_battle_ui.h"
#include "shared/php_define.h"

namespace veltrune {

class HomeSceneShopUI;
class HomeSceneOthersUI;

/// The home screen's footer and its four tabs, of which one is open at a time.
class HomeSceneMainUIManager : public SceneMainUIBase {
public:
    using FooterKind = veltrune::FooterKind;

    /// Null outside the home screen.
    static Ref<HomeSceneMainUIManager> Find();

    void Init(HomeSceneBattleUI::ViewKind viewKind);
    /// The present tab slides out, and then this one in. Asking for the present tab brings its top page back.
    void SetFooterKind(FooterKind footerKind, bool sePlay);
    void FooterButtonCallbackAction(FooterKind kind);
    /// Lets a popup take a tab's tap over; null gives it back.
    void SetOverrideCallback(FooterKind kind, Action action) { _overrideCallbackList[kind] = std::move(action); }
    Ref<HomeSceneBattleUI> GetBattleUI() const { return _battleUI; }

    void DirectTransitionToCardShop(uint32_t gachaId);
    void DirectTransitionToShop(BannerCategory category);

    /// Asks the server whether an invitation waits, and marks the way to it.
    void BattleInviteIconSetting();
    static void SetPrivateBattleInviteIcon(bool enable);

    // A tab is marked ("Hide") while its top page shows, and plain ("View") when a tap on it would lead somewhere.
    static void BattleButtonView() { MarkTab(FooterKind::kBattle, false); }
    static void BattleButtonHide() { MarkTab(FooterKind::kBattle, true); }
    static void BookButtonView() { MarkTab(FooterKind::kBook, false); }
    static void BookButtonHide() { MarkTab(FooterKind::kBook, true); }
    static void ShopButtonView() { MarkTab(FooterKind::kShop, false); }
    static void ShopButtonHide() { MarkTab(FooterKind::kShop, true); }
    static void OthersButtonView() { MarkTab(FooterKind::kOthers, false); }
    static void OthersButtonHide() { MarkTab(FooterKind::kOthers, true); }

protected:
    using SceneMainUIBase::Init;

private:
    static void MarkTab(FooterKind kind, bool isMarked);
    SceneObject TabButton(FooterKind kind) const;
    HomeSceneUIBase& Page(FooterKind kind) const { return *_pageLayoutList.at(static_cast<size_t>(kind)); }
    bool IsOnSubPage() const;
    /// `open` runs once no tab is on the screen.
    void ClosePresentTab(Action open);
    void GoToShop(Action open);

    FooterKind _footerKind = FooterKind::kNone;
    /// By `FooterKind`. Held, not looked up, as the tutorial lifts a tab out of the footer while it talks about it.
    std::array<SceneObject, 4> _tabButtons;
    /// By `FooterKind`. The tabs last as long as the scene.
    std::array<HomeSceneUIBase*, 4> _pageLayoutList{};
    Ref<HomeSceneBattleUI> _battleUI;
    Ref<HomeSceneShopUI> _shopUI;
    Ref<HomeSceneOthersUI> _othersUI;
    std::map<FooterKind, Action> _overrideCallbackList;
};

}  // namespace veltrune
