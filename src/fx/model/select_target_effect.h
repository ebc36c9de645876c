#pragma once

#include "framework/behaviour_base.h"

namespace veltrune {

/// The cross on a slot that the dragged unit cannot attack. The caller destroys it.
class SelectTargetEffect : public BehaviourBase {
public:
    static Ref<SelectTargetEffect> Create(const Vec3& position);
};

}  // namespace veltrune
