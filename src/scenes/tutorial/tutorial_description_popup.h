#pragma once

#include "framework/popup/popup_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// Shows one help picture. The caller opens it.
class TutorialDescriptionPopup : public PopupBase {
public:
    static Ref<TutorialDescriptionPopup> Create(TutorialDescription desc);

private:
    void Setup(TutorialDescription desc);
};

}  // namespace veltrune
