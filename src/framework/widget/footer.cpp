/*
 * Builds the menu footer and routes its tabs. A released tab goes through the scene's click
 * process to OnTabPressed, which either hands the choice to the screen's common callback or
 * highlights the tab and goes to the home screen. _buttonList ties each kind to its tab object for
 * both wiring and highlighting.
 */
#include "framework/widget/footer.h"

#include "engine/scene/template_registry.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/panel.h"
#include "framework/game_hooks.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/widget_utils.h"
#include "sound/sound_manager.h"

namespace veltrune {

void FooterButton::OnPress(bool isDown) {
    if (!isDown) SceneBase::TryClickProcess(*this);
}

bool FooterButton::RunClickProcess() {
    if (!_onPressCallback) return false;
    // The callback receives ClickProcessEnd so that it can end the click itself, even later than
    // this call.
    Call(_onPressCallback, Bind(&FooterButton::ClickProcessEnd));
    return true;
}

void FooterButton::ClickProcessEnd() { SceneBase::EndClickProcess(*this); }

Ref<Footer> Footer::Create(FooterKind buttonKind, int addDepth) {
    const auto footer = WidgetManager::CreateTemplate<Footer>("UI/Footer/Footer");
    footer->Setup(buttonKind, addDepth);
    return footer;
}

void Footer::Setup(FooterKind buttonKind, int addDepth) {
    GetComponent<Panel>()->SetDepth(GetDepth() + addDepth);
    _buttonList = {{FooterKind::kBattle, GetChildren("Base/Battle")},
                   {FooterKind::kBook, GetChildren("Base/Book")},
                   {FooterKind::kShop, GetChildren("Base/Shop")},
                   {FooterKind::kOthers, GetChildren("Base/Others")}};
    for (const auto& [kind, tab] : _buttonList) {
        tab.GetComponent<FooterButton>()->SetOnPressCallback(Bind(&Footer::OnTabPressed, kind));
    }
    SetFooterPosition(GetObject());
    ButtonChange(buttonKind);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void Footer::SetFooterPosition(SceneObject object) {
    // With a root height of 1136, y is -568 + 83 = -485.
    if (object) object.SetLocalPositionY(-UIRootManager::CalculateHeight() / 2 + 83);
}

void Footer::OnTabPressed(FooterKind kind) {
    if (_buttonCommonCallback) {
        // Nothing is highlighted here; the screen runs the bound ButtonChange if and when it
        // accepts the choice.
        Call(_buttonCommonCallback, kind, Bind(&Footer::ButtonChange, kind));
    } else {
        ButtonChange(kind);
        CallbackFooterButton(kind);
    }
    SoundManager::SoundEffectPlay(SoundEffectDefine::kFooterTap);
}

void Footer::CallbackFooterButton(FooterKind kind) {
    // kNone has no tab of its own, so it leads to the battle tab.
    Hooks().goToHome(kind == FooterKind::kNone ? FooterKind::kBattle : kind);
}

void Footer::ButtonChange(FooterKind buttonKind) {
    for (const auto& [kind, tab] : _buttonList) {
        // A tab's selected sprite is named like its plain one, with a "2" added.
        std::string name = tab.GetComponent<SpriteWidget>()->SpriteName();
        // The mark is removed before it is added again, so repeated calls do not pile it up:
        // "Book2" becomes "Book", then "Book2" if selected. With kNone no tab matches and all four
        // turn plain.
        if (name.ends_with('2')) name.pop_back();
        ReplaceSprite(tab, kind == buttonKind ? name + "2" : name);
    }
}

VELTRUNE_COMPONENT(FooterButton);
VELTRUNE_COMPONENT(Footer);

}  // namespace veltrune
