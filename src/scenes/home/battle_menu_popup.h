#pragma once

#include <string>
#include <vector>

#include "framework/widget/footer_kind.h"
#include "scenes/home/battle/home_scene_battle_ui.h"
#include "scenes/home/home_scene_main_popup_base.h"

namespace veltrune {

class HomeSceneMainUIManager;

/// A tabbed popup over the battle top page. While it is up, the footer's battle tab is plain and leads back.
class BattleMenuPopup : public HomeSceneMainPopupBase {
public:
    /// Gives the footer back as the close starts, so that a change of tab that follows has the last word.
    void Close() override;
    /// Restores the home footer.
    void EndCallFunc();

    void OnDestroy() override;

protected:
    /// The first tab starts raised.
    void SetupTabs(const std::vector<std::string>& names);
    void ShowOnFooter(HomeSceneBattleUI::SubViewKind kind);
    /// Takes a footer tab over for as long as the popup lives.
    void OverrideFooter(FooterKind tab, Action action);
    void SetReceiveButtonEnabled(const std::string& path, bool enabled) const;

    Ref<HomeSceneMainUIManager> _mainUI;

private:
    std::vector<FooterKind> _overriddenTabs;
};

}  // namespace veltrune
