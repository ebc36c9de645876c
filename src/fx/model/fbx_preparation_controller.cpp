/*
 * Plays the marker's appearance and disappearance. Each method also sets the animator's
 * "_extinction" flag to match, even when the state is already running and Play does nothing, so
 * the two must be changed together.
 */
#include "fx/model/fbx_preparation_controller.h"

#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

constexpr std::string_view kStateNames[] = {"Idle", "App", "Extinction"};

}  // namespace

VELTRUNE_COMPONENT(FBXPreparationController);

std::string FBXPreparationController::GetStateName(StateName state) const { return NameInTable(kStateNames, state); }

void FBXPreparationController::PlayApp() {
    Play(StateName::kApp);
    _animator->SetBool("_extinction", false);
}

void FBXPreparationController::PlayExtinction() {
    Play(StateName::kExtinction);
    _animator->SetBool("_extinction", true);
}

}  // namespace veltrune
