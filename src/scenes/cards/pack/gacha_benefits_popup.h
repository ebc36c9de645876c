#pragma once

#include "data/master/gacha_master.h"
#include "scenes/coming_soon.h"

namespace veltrune {

// TODO: the bonus card of a pack.
class GachaBenefitsPopup {
public:
    static Ref<PopupBase> Create(const GachaBenefitsContainer&) { return CreateComingSoonPopup(); }
};

}  // namespace veltrune
