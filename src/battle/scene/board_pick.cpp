/*
 * Finds out what lies under a touch by casting a ray straight down and sorting the colliders by
 * object name. PartOf gives the kind of a single hit, and BoardPick::At folds the hits under a
 * point into one pick, with its own rule for each kind when several overlap.
 */
#include "battle/scene/board_pick.h"

#include <map>
#include <string_view>

#include "battle/model/field_character_controller.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/ui/field_card_detail.h"

namespace veltrune {
namespace {

using PartsByName = std::map<std::string_view, BoardPart>;

/// A model's collider is its child "Controller", so the parent's name tells what it is.
const PartsByName kModels{
    {"CardMotion", BoardPart::kCard}, {"Character", BoardPart::kUnit},      {"CardDetail", BoardPart::kCardDetail},
    {"MyDeck", BoardPart::kMyDeck},   {"EnemyDeck", BoardPart::kEnemyDeck},
};
// Unlike the models, these carry the collider themselves and are looked up by their own name.
const PartsByName kHudParts{
    {"ClassButtonPlayer", BoardPart::kMyClassButton},
    {"ClassButtonEnemy", BoardPart::kEnemyClassButton},
    {"TurnEnd", BoardPart::kTurnButton},
    {"ClassSymbolPlayer", BoardPart::kMySymbol},
    {"ClassSymbolEnemy", BoardPart::kEnemySymbol},
};

BoardPart Find(const PartsByName& parts, const Object& object, BoardPart otherwise) {
    const auto found = parts.find(object.Name());
    return found == parts.end() ? otherwise : found->second;
}

Ray DownFrom(Vec3 point) { return {point, {0, -1, 0}}; }

}  // namespace

BoardPart PartOf(const RaycastHit& hit) {
    const Ref<Object> parent = hit.object->Parent();
    // A "Controller" whose parent is not in the table still counts as kModel, while any other
    // unknown name gives kOther.
    if (parent && hit.object->Name() == "Controller") return Find(kModels, *parent, BoardPart::kModel);
    return Find(kHudParts, *hit.object, BoardPart::kOther);
}

std::vector<RaycastHit> HitsUnder(Vec3 point) { return RaycastAll(DownFrom(point)); }

std::optional<RaycastHit> TopHitUnder(Vec3 point) { return Raycast(DownFrom(point)); }

BoardPick BoardPick::At(Vec3 point) {
    BoardPick pick;
    for (const RaycastHit& hit : HitsUnder(point)) {
        switch (PartOf(hit)) {
            case BoardPart::kCard: {
                const auto card = ModelOf<FieldCardController>(hit);
                // This break leaves the switch and not the loop, so an opponent's card does not
                // hide what lies below it.
                if (!card || card->GetPlayerCamp() != PlayerCamp::kMy) break;
                // The highest card wins, and on a tie the later hit: heights 2, 3 and 3 pick the
                // third.
                if (!pick.card || card->GetPosition().y >= pick.card->GetPosition().y) pick.card = card;
                break;
            }
            case BoardPart::kUnit: pick.unit = ModelOf<FieldCharacterController>(hit); break;
            case BoardPart::kCardDetail: pick.detail = ModelOf<FieldCardDetail>(hit); break;
            case BoardPart::kMyClassButton: pick.classButton = PlayerCamp::kMy; break;
            // The player's own button wins in either order: it overwrites an enemy pick, and
            // value_or keeps it when the enemy's is hit later.
            case BoardPart::kEnemyClassButton: pick.classButton = pick.classButton.value_or(PlayerCamp::kEnemy); break;
            case BoardPart::kTurnButton: pick.turnButton = true; break;
            default: break;
        }
    }
    return pick;
}

}  // namespace veltrune
