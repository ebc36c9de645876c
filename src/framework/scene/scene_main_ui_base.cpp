/*
 * Hands three named children to the header for placement if a header exists, then puts the whole
 * view on the main UI sorting layer.
 */
#include "framework/scene/scene_main_ui_base.h"

#include "engine/scene/template_registry.h"
#include "framework/widget/header.h"

namespace veltrune {

bool SceneMainUIBase::Init() {
    if (Header::IsExists()) {
        for (const char* name : {"Title", "BackButton", "DescriptionButton"}) Header::SetTitlePosition(FindChild(name));
    }
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return true;
}

VELTRUNE_COMPONENT(SceneMainUIBase);

}  // namespace veltrune
