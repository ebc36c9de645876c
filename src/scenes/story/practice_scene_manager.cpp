/*
 * Lays out the practice scene from its main view's template, then adds the header and a footer of
 * the kind `kNone`.
 */
#include "scenes/story/practice_scene_manager.h"

#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"

namespace veltrune {

void PracticeSceneManager::CreateSceneLayout() {
    WidgetManager::CreateTemplate("UI/Scenes/PracticeScene/PracticeSceneMainUI");
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

VELTRUNE_COMPONENT(PracticeSceneManager);

}  // namespace veltrune
