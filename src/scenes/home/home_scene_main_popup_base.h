#pragma once

#include <string>
#include <vector>

#include "framework/popup/popup_base.h"

namespace veltrune {

/// A popup of the home screen that slides up from below and shows one of several pages, chosen by tabs.
class HomeSceneMainPopupBase : public PopupBase {
public:
    /// Also wires "Popup/CloseButton".
    void SetCloseButtonCallback(Action callback);

protected:
    bool Init() override;
    /// Each name is a tab under "Popup/Tabs" and a page under "Popup/Values".
    void SetTabsAndValues(const std::vector<std::string>& nameList);
    /// Shows that page, and hides the others.
    void SetTabsButton(int index);

    std::vector<SceneObject> _tabs;
    std::vector<SceneObject> _values;
};

}  // namespace veltrune
