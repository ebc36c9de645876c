#pragma once

#include <array>

#include "battle/model/field_character_supported_icons.h"
#include "engine/core/object.h"

namespace veltrune {

class FieldCharacterController;
class ParticleBase;

/// The looping particles and icons that show a unit's statuses.
class FieldCharacterEffects {
public:
    /// Starts and stops them to match the unit.
    void Refresh(const FieldCharacterController& unit);
    /// Only the landing of a silence starts its particle; `Refresh` stops it.
    void PlaySilence(const Object& unit);
    /// Hands them to an object that outlives the unit, and stops them.
    void OnDead(Ref<Object> newParticleParent);
    void SetSortingLayer(SortingLayerKind kind);
    FieldCharacterSupportedIcons& Icons() { return _supportedIcons; }

private:
    enum Status {
        kProtection,
        kHide,
        kSprint,
        kBind,
        kCharm,
        kInvincible,
        kSlip,
        kEquipment,
        kDoubleAttack,
        kAllAttack,
        kSilence,
        kSupportBarrier,
        kStatusCount,
    };

    void Update(Status status, bool condition, const char* templateName, const Object& unit);

    std::array<Ref<ParticleBase>, kStatusCount> _particles;
    FieldCharacterSupportedIcons _supportedIcons;
};

}  // namespace veltrune
