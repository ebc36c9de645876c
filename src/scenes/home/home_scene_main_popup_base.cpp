/*
 * Keeps a list of tab buttons and a list of pages side by side and switches between them.
 * SetTabsAndValues fills both in the same order, and SetTabsButton then shows the page at the
 * chosen index and restyles the tabs to match.
 */
#include "scenes/home/home_scene_main_popup_base.h"

#include "framework/framework.h"

namespace veltrune {

bool HomeSceneMainPopupBase::Init() {
    _motionKind = MotionKind::kSlideUnder;
    return PopupBase::Init();
}

void HomeSceneMainPopupBase::SetTabsAndValues(const std::vector<std::string>& nameList) {
    _motionKind = MotionKind::kSlideUnder;
    // Cleared first, so a second call replaces the tabs instead of adding to them.
    _tabs.clear();
    _values.clear();
    for (const std::string& name : nameList) {
        _tabs.push_back(GetChildren("Popup/Tabs/" + name));
        _values.push_back(GetChildren("Popup/Values/" + name));
    }
}

void HomeSceneMainPopupBase::SetTabsButton(int index) {
    for (int i = 0; i < std::ssize(_tabs); ++i) {
        // An index outside the list matches no tab, so every page is hidden.
        const bool isChosen = i == index;
        _values[i].SetActive(isChosen);
        ReplaceSprite(_tabs[i], isChosen ? "PopupLabel" : "PopupLabel2");

        const Ref<Label> label = _tabs[i].GetChildren<Label>("Label");
        label->SetColor(isChosen ? Color::Black() : Color::White());
        label->SetEffectColor(isChosen ? Color::Bytes(84, 47, 22) : Color::Bytes(143, 25, 12));
        label->SetEffect(isChosen ? TextEffect::kNone : TextEffect::kShadow);

        const Ref<PopupButton> button = _tabs[i]->GetOrAddComponent<PopupButton>();
        isChosen ? button->ButtonUp() : button->ButtonDown();
    }
}

void HomeSceneMainPopupBase::SetCloseButtonCallback(Action callback) {
    SetCloseEndCallback(std::move(callback));
    SetCloseButton();
}

}  // namespace veltrune
