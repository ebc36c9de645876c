/*
 * Makes one line of a card list from its UI template and fills its label through Init before
 * returning it.
 */
#include "scenes/cards/card_list_cell.h"

#include "framework/framework.h"

namespace veltrune {

Ref<CardListCell> CardListCell::Create(const std::string& info, Ref<Object> parent) {
    const auto cell = WidgetManager::CreateTemplate<CardListCell>("UI/Scenes/HomeScene/Shop/CardListCell", parent);
    cell->Init(info);
    return cell;
}

VELTRUNE_COMPONENT(CardListCell);

}  // namespace veltrune
