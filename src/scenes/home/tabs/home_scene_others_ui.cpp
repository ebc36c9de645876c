#include "scenes/home/tabs/home_scene_others_ui.h"

#include "engine/scene/template_registry.h"

namespace veltrune {

VELTRUNE_COMPONENT(HomeSceneOthersUI);

}  // namespace veltrune
