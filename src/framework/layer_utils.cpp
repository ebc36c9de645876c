/*
 * Maps layer kinds to names and back, and finds the camera that draws a layer. The names sit in
 * tables indexed by enum value, so table order and enum order must agree in both directions.
 * Camera lookups start at the main camera or the UI root and can yield null.
 */
#include "framework/layer_utils.h"

#include <algorithm>

#include "engine/scene/camera.h"
#include "framework/scene/ui_root_manager.h"

namespace veltrune::LayerUtils {
namespace {

template <class Names, class Kind>
std::string_view NameOf(const Names& names, Kind kind) {
    // A negative kind becomes a huge index here, so it falls back to entry 0 just as one past the
    // end does.
    const auto index = static_cast<size_t>(kind);
    return names[index < names.size() ? index : 0];
}

Ref<Camera> CameraUnder(const Component* owner, std::string_view path) {
    return owner ? owner->GetObject().Find<Camera>(path) : nullptr;
}

}  // namespace

std::string_view GetLayerName(LayerKind kind) { return NameOf(kLayerNames, kind); }

LayerKind GetLayer(std::string_view layerName) {
    const auto found = std::ranges::find(kLayerNames, layerName);
    return found == kLayerNames.end() ? LayerKind::kDefault : static_cast<LayerKind>(found - kLayerNames.begin());
}

std::string_view GetSortingLayerName(SortingLayerKind kind) { return NameOf(kSortingLayerNames, kind); }

Ref<Camera> GetCameraFromLayerKind(LayerKind kind) {
    switch (kind) {
        case LayerKind::kDefault2: return CameraUnder(Camera::Main(), "Mesh Camera");
        case LayerKind::kUI: return CameraUnder(UIRootManager::Find(), "Camera");
        // Both layers share one camera, so an effect put on it for one shows on the other.
        case LayerKind::kUI2:
        case LayerKind::kSystemUI: return CameraUnder(UIRootManager::Find(), "Camera/UICamera2");
        case LayerKind::kTapEffect: return CameraUnder(UIRootManager::Find(), "Camera/Tap Camera");
        default: return Camera::Main();
    }
}

}  // namespace veltrune::LayerUtils
