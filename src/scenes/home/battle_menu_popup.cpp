/*
 * Ties a tabbed popup to the home footer. ShowOnFooter looks up the main UI manager that
 * OverrideFooter and EndCallFunc work with, so it has to run before either of them. Closing gives
 * the battle button and the sub view back at once, while the tab overrides last until the object
 * is destroyed.
 */
#include "scenes/home/battle_menu_popup.h"

#include "framework/framework.h"
#include "scenes/home/home_scene_main_ui_manager.h"

namespace veltrune {

void BattleMenuPopup::SetupTabs(const std::vector<std::string>& names) {
    SetTabsAndValues(names);
    GetChildren<PopupButton>("Popup/Tabs/" + names.front())->StartPos();
    SetTabsButton(0);
}

void BattleMenuPopup::ShowOnFooter(HomeSceneBattleUI::SubViewKind kind) {
    _mainUI = HomeSceneMainUIManager::Find();
    _mainUI->BattleButtonView();
    HomeSceneBattleUI::SetBattleUISubViewKind(kind);
    OverrideFooter(FooterKind::kBattle, Bind([this] { Close(); }));
}

void BattleMenuPopup::OverrideFooter(FooterKind tab, Action action) {
    _mainUI->SetOverrideCallback(tab, std::move(action));
    _overriddenTabs.push_back(tab);
}

void BattleMenuPopup::Close() {
    // Outside the open state the call does nothing, so the footer is not given back for it.
    if (!IsOpen()) return;
    EndCallFunc();
    HomeSceneMainPopupBase::Close();
}

void BattleMenuPopup::EndCallFunc() {
    _mainUI->BattleButtonHide();
    HomeSceneBattleUI::SetBattleUISubViewKind(HomeSceneBattleUI::SubViewKind::knone);
}

void BattleMenuPopup::OnDestroy() {
    // Null when ShowOnFooter has not run, in which case there is no override to take back.
    if (_mainUI) {
        for (const FooterKind tab : _overriddenTabs) _mainUI->SetOverrideCallback(tab, nullptr);
    }
    HomeSceneMainPopupBase::OnDestroy();
}

void BattleMenuPopup::SetReceiveButtonEnabled(const std::string& path, bool enabled) const {
    const auto& colors = enabled ? WidgetCommonColor::_greenButton : WidgetCommonColor::_grayButton;
    SetButtonEnabled(path, enabled);
    ReplaceSprite(path, (enabled ? WidgetCommonSprite::_greenButton : WidgetCommonSprite::_grayButton)._spriteName);
    ReplaceTextColor(path + "/Label", colors._textColor);
    ReplaceTextEffectColor(path + "/Label", colors._effectColor);
}

}  // namespace veltrune
