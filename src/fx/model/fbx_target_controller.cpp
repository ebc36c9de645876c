/*
 * Points an arrow at a position on the ground plane by turning the whole model, stretching the
 * shaft and moving the head to its end.
 */
#include "fx/model/fbx_target_controller.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

/// Of the shaft at scale 1.
constexpr float kArrowLength = 8;

}  // namespace

VELTRUNE_COMPONENT(FBXTargetController);

void FBXTargetController::Read(const TemplateNode& node) { node.Read("sortingOrder", _sortingOrder); }

bool FBXTargetController::Init() {
    GetObject().SetName("TargetArrow");
    if (!FBXControllerBase::Init()) return false;
    _arrow = GetChildren("Arrow");
    _tip = GetChildren("Tip");
    SetSortingLayerAllChildren(_sortingLayerKind);
    SetSortingOrderAllChildren(_sortingOrder);
    return true;
}

void FBXTargetController::SetTipPosition(float x, float z) {
    const Vec2 reach(x - GetPosition().x, z - GetPosition().z);
    const float distance = glm::length(reach);
    // The yaw turns local z towards the tip: a tip along z gives 90 - 90 = 0 degrees, and one
    // along x gives 90 - 0 = 90.
    SetRotate(0, 90 - glm::degrees(std::atan2(reach.y, reach.x)), 0);
    // A distance of 12 gives a scale of 12 / 8 = 1.5.
    _arrow.SetLocalScaleY(distance / kArrowLength);
    _tip.SetLocalPositionZ(distance);
}

}  // namespace veltrune
