#pragma once

#include <string>

#include "fx/model/fbx_controller_base.h"

namespace veltrune {

/// The arrow from its own position to the finger, while a target is dragged out.
class FBXTargetController : public FBXControllerBase<NoNames, NoNames> {
public:
    std::string GetStateName(StateName) const override { return {}; }
    std::string GetEventName(EventName) const override { return {}; }

    /// In world coordinates.
    void SetTipPosition(float x, float z);

    void Read(const TemplateNode& node) override;

protected:
    bool Init() override;

private:
    SceneObject _arrow;
    /// The head, which sits at the end of the stretched shaft and keeps its own shape.
    SceneObject _tip;
    SortingLayerKind _sortingLayerKind = SortingLayerKind::kIngameParticleLayer;
    int _sortingOrder = 0;
};

}  // namespace veltrune
