/*
 * Names the layers and turns a layer into one bit of a mask, so that a set of layers can be tested
 * with one AND.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace veltrune {

/// Decides which camera draws an object.
enum class Layer { kDefault, kUI, kDefault2, kUI2, kSystemUI, kTapEffect };
// Stands in the enum's order, because Camera::Read casts a name's index to Layer.
inline constexpr std::array<std::string_view, 6> kLayerNames = {"Default", "UI",       "Default2",
                                                                "UI2",     "SystemUI", "TapEffect"};

/// Within one camera, a higher sorting layer is in front.
enum class SortingLayer {
    kDefault,
    kCardAndCharacterLayer,
    kIngameParticleLayer,
    kMainUILayer,
    kSecondUILayer,
    kTransitionUILayer,
    kSystemUILayer,
};
inline constexpr std::array<std::string_view, 7> kSortingLayerNames = {
    "Default",       "CardAndCharacterLayer", "IngameParticleLayer", "MainUILayer",
    "SecondUILayer", "TransitionUILayer",     "SystemUILayer"};

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
// kUI2 is 3, so its mask is 1 << 3 = 8; a LayerMask has room for 32 layers.
constexpr LayerMask MaskOf(Layer layer) { return LayerMask{1} << static_cast<int>(layer); }

}  // namespace veltrune
