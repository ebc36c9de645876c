#pragma once

#include "framework/behaviour_base.h"

namespace veltrune {

// TODO: the banners.
class BannerController : public BehaviourBase {
public:
    void Setup() {}
};

}  // namespace veltrune
