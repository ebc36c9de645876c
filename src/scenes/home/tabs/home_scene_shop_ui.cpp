#include "scenes/home/tabs/home_scene_shop_ui.h"

#include "engine/scene/template_registry.h"

namespace veltrune {

VELTRUNE_COMPONENT(HomeSceneShopUI);

}  // namespace veltrune
