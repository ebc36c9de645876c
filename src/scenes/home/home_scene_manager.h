#pragma once

#include <cstdint>
#include <optional>

#include "data/master/gacha_master.h"
#include "framework/widget/footer_kind.h"
#include "scenes/home/battle/home_scene_battle_ui.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

class Header;
class HomeSceneMainUIManager;

/// The hub of the game: four tabs under one header. Its back-key stack serves all its pages and popups.
class HomeSceneManager : public PagedScene<HomeSceneManager> {
public:
    static constexpr char kSceneName[] = "HomeScene";

    /// Null in any other scene.
    static Ref<HomeSceneManager> Current();
    /// `viewKind` is the page that the battle tab shows first.
    static void ReplaceScene(FooterKind kind, HomeSceneBattleUI::ViewKind viewKind);
    /// Back from opening packs: to the shop page of that pack, with its bonus card if there was one.
    static void ReplaceScene(uint32_t boughtGachaId, std::optional<GachaBenefitsContainer> gachaBenefitsContainer);

    /// Shows the player's balances anew.
    void UpdateMainUI();
    /// Calls back at once when the profile is not open.
    void CloseProfilePopup(Action callback);
    void CanOpenProfile(bool available);

protected:
    /// What the next visit opens on.
    static void StoreArrival(FooterKind kind, HomeSceneBattleUI::ViewKind viewKind);

    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override { SetBackKeyEnable(true); }
    void LeaveByBackKey() override;

    Ref<HomeSceneMainUIManager> _uiManager;
    Ref<Header> _header;
};

}  // namespace veltrune
