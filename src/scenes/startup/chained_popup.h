#pragma once

#include <string>

#include "framework/popup/common_popups.h"

namespace veltrune {

/// A popup that is one link of a dialogue: what it decides happens once it has closed.
class ChainedPopup : public PopupBase {
protected:
    /// Replaces the close-end action. `next` outlives the popup, so it must not capture it.
    void CloseThen(Action next);
    /// The text of an input field.
    const std::string& InputAt(std::string_view path) const;
};

Ref<CommonPopup> OpenMessagePopup(const std::string& text, Action onClosed = nullptr);

}  // namespace veltrune
