#pragma once

#include "data/master/gacha_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

/// Lists the bonuses of a pack purchase, five to a page, reopening itself for each further page. The caller opens it.
class GachaBenefitsPopup : public PopupBase {
public:
    static constexpr size_t kDisplayMax = 5;

    static Ref<GachaBenefitsPopup> Create(const GachaBenefitsContainer& benefitsContainer);
    /// Runs once; a second call returns at once.
    bool Init() override;
    void Close() override;

private:
    void RefreshDisplay();
    void CallbackOpen() override;
    void CallbackClose() override;
    Routine ResetScrollPosition();

    GachaBenefitsContainer _benefitsContainer;
    size_t _benefitsOffset = 0;
    SceneObject _scrollViewTransform;
    bool _isInit = false;
};

}  // namespace veltrune
