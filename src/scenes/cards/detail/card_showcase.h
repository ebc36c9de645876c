#pragma once

#include "data/master/card_master.h"
#include "engine/core/ref.h"

namespace veltrune {

class FieldCardController;
class Object;
class WidgetTouch;

/// A card model that stands upright in the interface.
Ref<FieldCardController> CreateUiCard(CardMasterValue::Ptr row, Ref<Object> parent, const Vec3& position, float scale,
                                      SortingLayerKind sortingLayer);
/// Lets the interface's touches reach such a card.
Ref<WidgetTouch> MakeCardTouchable(FieldCardController& card, int depth);

}  // namespace veltrune
