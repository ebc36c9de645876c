/*
 * Drives a board slot through two animators that do not affect each other. The range tint is a
 * state of the base class's animator, while the selection frame runs on "ControllerWaku" together
 * with a particle that exists only while the slot is selected. Clearing one therefore leaves the
 * other as it was, and PlayIdle clears both.
 */
#include "fx/model/fbx_decision_controller.h"

#include "engine/scene/template_registry.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

constexpr int kSortingOrder = 1;
constexpr std::string_view kStateNames[] = {"Idle", "Blue", "Red"};

}  // namespace

VELTRUNE_COMPONENT(FBXDecisionController);

std::string FBXDecisionController::GetStateName(StateName state) const { return NameInTable(kStateNames, state); }

bool FBXDecisionController::Init() {
    if (!FBXControllerBase::Init()) return false;
    SetSortingOrderAllChildren(kSortingOrder);
    _wakuController = GetChildren<Animator>("ControllerWaku");
    return true;
}

void FBXDecisionController::PlaySelect() {
    if (!_selectParticle) {
        _selectParticle = ParticleManager::Instance().CreateTemplate("Ingame/FrameField", _wakuController->GetObject());
        // Init set the order on the children present at that time, so a particle made later needs
        // it set again.
        _selectParticle->SetSortingOrderAllChildren(kSortingOrder);
    }
    // A drag asks again at every move, which must not restart the pulse.
    if (_wakuController->CurrentState() != "Waku") _wakuController->Play("Waku");
}

void FBXDecisionController::PlayFrameIdle() {
    // Emptying the reference makes IsSelectParticle false and lets the next PlaySelect make a new
    // particle.
    if (_selectParticle) std::exchange(_selectParticle, nullptr)->DestroySceneObject();
    _wakuController->Play("Idle");
}

void FBXDecisionController::PlayIdle() {
    PlayRangeIdle();
    PlayFrameIdle();
}

}  // namespace veltrune
