/*
 * Supplies the two placements for new cut-ins: under the UI root, or turned flat and scaled down
 * for the board.
 */
#include "fx/cutin/anim2d_manager.h"

#include "framework/scene/ui_root_manager.h"

namespace veltrune {
namespace {

constexpr float kBoardScale = 0.025f;

}  // namespace

Ref<Object> Anim2DManager::UIRootObject() { return UIRootManager::Root(); }

void Anim2DManager::LayOnBoard(Object& holder) {
    holder.SetLayerRecursively(Layer::kDefault);
    holder.SetEulerAngles({90, 0, 0});
    holder.SetLocalScale(Vec3(kBoardScale));
}

}  // namespace veltrune
