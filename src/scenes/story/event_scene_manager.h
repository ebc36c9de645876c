#pragma once

#include <cstdint>

#include "framework/scene/scene_base.h"
#include "shared/php_define.h"

namespace veltrune {

// TODO: the scene itself. So far only the ways in.
class EventSceneManager {
public:
    static void ReplaceScene(uint32_t /*eventId*/, bool /*rewardCheck*/) { SceneBase::ReplaceScene("EventScene"); }
};

}  // namespace veltrune
