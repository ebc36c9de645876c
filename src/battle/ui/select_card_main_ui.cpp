/*
 * Creates the widget from its template; it has no behaviour beyond that of its base class.
 */
#include "battle/ui/select_card_main_ui.h"

#include "framework/framework.h"

namespace veltrune {

Ref<SelectCardMainUI> SelectCardMainUI::Create() {
    return WidgetManager::CreateTemplate<SelectCardMainUI>("UI/Scenes/BattleScene/SelectCardMainUI");
}

VELTRUNE_COMPONENT(SelectCardMainUI);

}  // namespace veltrune
