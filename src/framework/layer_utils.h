#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/layers.h"

namespace veltrune {

class Camera;

/// Decides which camera draws an object; the UI layers run from back to front.
using LayerKind = Layer;
using SortingLayerKind = SortingLayer;

namespace LayerUtils {

/// Sorting orders within the in-game particle layer.
enum IngameParticleSortingOrder { kC = 0, kB = 1, kA = 2, kS = 4 };
inline constexpr int IngameCharacterSoulSortingOrder = 3;

// An unknown value or name counts as the default layer.
std::string_view GetLayerName(LayerKind kind);
LayerKind GetLayer(std::string_view layerName);
std::string_view GetSortingLayerName(SortingLayerKind kind);
Ref<Camera> GetCameraFromLayerKind(LayerKind kind);

}  // namespace LayerUtils
}  // namespace veltrune
