/*
 * Supplies a deck pile's state and event names to the base class, which does the playing.
 */
#include "fx/model/fbx_deck_controller.h"

#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

// Indexed by DeckState: kMy plays "BattlePreparation1" and kEnemy plays "BattlePreparation2".
constexpr std::string_view kStateNames[] = {"BattlePreparation1", "BattlePreparation2"};
constexpr std::string_view kEventNames[] = {"DrawStart"};

}  // namespace

VELTRUNE_COMPONENT(FBXDeckController);

std::string FBXDeckController::GetStateName(StateName state) const { return NameInTable(kStateNames, state); }

std::string FBXDeckController::GetEventName(EventName eventName) const { return NameInTable(kEventNames, eventName); }

}  // namespace veltrune
