#pragma once

#include "framework/popup/common_popups.h"

namespace veltrune {

class QuitConfirmPopupBuilder {
public:
    /// Asks whether to quit the game. The caller opens it.
    static Ref<CommonButtonPopup> Build(Action onClosed = nullptr);
};

/// Put on a scene, it makes the back key quit without asking.
class QuitOnEscapeOrBack : public Component {
public:
    void OnUpdate() override;
};

}  // namespace veltrune
