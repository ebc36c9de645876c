/*
 * Builds a card model under an interface parent and, in a separate step, makes such a model answer
 * touches.
 */
#include "scenes/cards/detail/card_showcase.h"

#include "battle/model/player/field_card_controller.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"

namespace veltrune {

Ref<FieldCardController> CreateUiCard(CardMasterValue::Ptr row, Ref<Object> parent, const Vec3& position, float scale,
                                      SortingLayerKind sortingLayer) {
    const auto card = FieldCardController::CreateForUI(PlayerCamp::kMy, std::move(row), 0);
    card->SetRotate(-90, 0, 0);
    // Parented before it is placed and scaled, so that position and scale count from the parent.
    card->SetParent(parent);
    card->SetLocalPosition(position);
    card->SetLocalScale(scale);
    // The model takes over its parent's layer, while the sorting layer is the caller's choice.
    card->SetLayerAllChildren(parent->GetLayer());
    card->SetSortingLayerAllChildren(sortingLayer);
    return card;
}

Ref<WidgetTouch> MakeCardTouchable(FieldCardController& card, int depth) {
    const SceneObject controller = card.GetChildren("Controller");
    controller.AddComponent<Widget>()->SetDepth(depth);
    return controller.AddComponent<WidgetTouch>();
}

}  // namespace veltrune
