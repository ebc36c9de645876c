#pragma once

#include <string>

#include "framework/widget/widget_base.h"

namespace veltrune {

class PopupBase;

/// The bar at the top of every menu screen: name, rank, balances and battery. The name and the rank open the profile.
class Header : public WidgetBase {
public:
    static constexpr int kNumberMax = 999999;
    static constexpr char kObjectName[] = "Header";

    static Ref<Header> Create(int addDepth);
    static bool IsExists();

    /// "12,345", kept within 0 and `kNumberMax`.
    static std::string SetNumberFormatString(int num);
    // The setters move an object to that height, and accept null.
    static float GetHeaderPositionY();
    static void SetHeaderPosition(SceneObject object);
    static float GetTitlePositionY();
    static void SetTitlePosition(SceneObject object);

    /// Shows the balances anew.
    void SetUserDataNumber();
    void OpenProfilePopup();
    /// Calls back at once when none is open.
    void CloseProfilePopup(Action callback);
    void SetCanOpenProfile(bool available) { _canOpenProfile = available; }

private:
    void Setup(int addDepth);
    void ShowName();
    void ShowRank(int backgroundWidth);
    void OnProfileTapped();

    Ref<PopupBase> _profilePopup;
    bool _canOpenProfile = true;
};

}  // namespace veltrune
