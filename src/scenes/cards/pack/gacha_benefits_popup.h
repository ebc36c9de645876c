#pragma once

#include "data/master/gacha_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

/// Lists the bonuses of a pack purchase, reopening itself for each further page. The caller opens it.
class GachaBenefitsPopup : public PopupBase {
public:
    static constexpr size_t kDisplayMax = 5;

    static Ref<GachaBenefitsPopup> Create(const GachaBenefitsContainer& benefitsContainer);
    void Close() override;

private:
    void RefreshDisplay();
    void CallbackOpen() override;
    void CallbackClose() override;

    std::vector<std::string> _sources;
    size_t _benefitsOffset = 0;
};

}  // namespace veltrune
