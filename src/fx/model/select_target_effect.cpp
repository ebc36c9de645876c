/*
 * Puts a "FBX/Batu" object at the given x and z, at a fixed height of 1, and returns its added
 * component.
 */
#include "fx/model/select_target_effect.h"

#include "framework/game_utils.h"

namespace veltrune {

Ref<SelectTargetEffect> SelectTargetEffect::Create(const Vec3& position) {
    const Ref<Object> mark = GameUtils::CreateTemplate("FBX/Batu");
    mark->SetPosition({position.x, 1, position.z});
    return mark->AddComponent<SelectTargetEffect>();
}

}  // namespace veltrune
