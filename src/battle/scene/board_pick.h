#pragma once

#include <optional>
#include <vector>

#include "engine/scene/collider.h"
#include "shared/player_camp.h"

namespace veltrune {

class FieldCardController;
class FieldCardDetail;
class FieldCharacterController;

/// What a collider of the battle scene stands for.
enum class BoardPart {
    kOther,
    kCard,
    kUnit,
    kCardDetail,
    kMyDeck,
    kEnemyDeck,
    /// Any other model, such as a slot.
    kModel,
    kMyClassButton,
    kEnemyClassButton,
    kTurnButton,
    kMySymbol,
    kEnemySymbol,
};

BoardPart PartOf(const RaycastHit& hit);

/// The component on the model that was hit, or null.
template <class T>
Ref<T> ModelOf(const RaycastHit& hit) {
    const Ref<Object> model = hit.object->Parent();
    return model ? model->GetComponent<T>() : nullptr;
}

/// All that lies under a touch point, from the top down.
std::vector<RaycastHit> HitsUnder(Vec3 point);
std::optional<RaycastHit> TopHitUnder(Vec3 point);

/// What a beginning touch could take hold of.
struct BoardPick {
    static BoardPick At(Vec3 point);

    /// The uppermost card of the local player.
    Ref<FieldCardController> card;
    Ref<FieldCharacterController> unit;
    Ref<FieldCardDetail> detail;
    std::optional<PlayerCamp> classButton;
    bool turnButton = false;
};

}  // namespace veltrune
