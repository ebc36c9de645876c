#pragma once

#include <string>

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Lists what the player has just received, equal rewards added up.
class PresentRecievePopup : public PopupBase {
public:
    enum class PopupKind { kPresent, kReward, kRewards };

    /// `itemFormats` is one reward text or several joined by ",". `onClosed` runs when the close motion has ended.
    static void Show(const std::string& itemFormats, PopupKind kind, Action onClosed);

private:
    void Init(const std::string& itemFormats, PopupKind kind);
};

}  // namespace veltrune
