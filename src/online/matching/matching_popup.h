#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

class Anim2DMatching;

/// Swords circle while an opponent is sought, and cross once one is found. Its cancel button, its mask and the back
/// key all cancel.
class MatchingPopup : public PopupBase {
public:
    static constexpr int kPictureCount = 5;

    /// Not yet open.
    static Ref<MatchingPopup> Create();

    /// Without one, cancelling only closes the popup.
    void SetCancelButtonCallback(Action action) { _cancelCallback = std::move(action); }
    void SetCancelButtonEnabled(bool enabled);
    /// The crossing of the swords, and then their glow without end.
    void PlayMatching();

protected:
    bool Init() override;

private:
    void CallbackCancel();

    Ref<Anim2DMatching> _matchingAnim;
    Action _cancelCallback;
};

}  // namespace veltrune
