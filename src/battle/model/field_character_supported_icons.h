#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/layer_utils.h"

namespace veltrune {

class FieldCharacterModel;
class ParticleBase;

/// The status icons of one unit. They share one place, so they take turns.
class FieldCharacterSupportedIcons {
public:
    enum Icon { kSlayer = 0, kDefense = 1, kFinale = 2, kTrigger = 3, kMax = 4 };
    static constexpr float kVisibleSec = 6;

    /// Adds and removes icons to match the model. The newest is shown.
    void OnManagement(const Object& unit, const FieldCharacterModel& model);
    void OnUpdate();
    void DestroyAll();
    void OnDead(Ref<Object> newParticleParent);
    void SetSortingLayer(SortingLayerKind kind);

private:
    void UpdateParticle(Icon icon, bool condition, const std::string& templateName, const Object& unit);
    void SetVisible(Icon icon, bool isVisible) const;
    void Show(size_t node);

    std::array<Ref<ParticleBase>, kMax> _particles;
    /// The icons that exist, in the order in which they appeared, and the place in it of the one that is shown.
    std::vector<Icon> _visibleList;
    size_t _visibleNode = 0;
    float _elapsedTime = 0;
};

}  // namespace veltrune
