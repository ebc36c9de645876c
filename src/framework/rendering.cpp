/*
 * Lends out stencil indices, switches screen effects on layer cameras, adjusts renderers and pins
 * objects in place. An effect lives as one component on a camera, found through the layer, so
 * layers with a common camera share its profile and its on or off state. A borrowed stencil index
 * stays out of the pool until it is pushed back.
 */
#include "framework/rendering.h"

#include "engine/base/log.h"
#include "engine/draw/renderer.h"
#include "engine/draw/screen_effect.h"
#include "engine/scene/camera.h"
#include "engine/scene/template_registry.h"
#include "framework/game_utils.h"

namespace veltrune {
namespace {

constexpr int kStencilCount = 255;

// The camera must exist, as the result is used unchecked. The component is added on first use,
// even when that use is a `Stop`.
ScreenEffect& EffectOf(LayerKind layerKind) {
    return *LayerUtils::GetCameraFromLayerKind(layerKind)->GetObject().GetOrAddComponent<ScreenEffect>();
}

}  // namespace

// Filled with 1 to 255, which leaves 0 free to mean that none was available.
StencilManager::StencilManager() : _list(kStencilCount) { std::iota(_list.begin(), _list.end(), 1); }

int StencilManager::PopIndex() {
    if (_list.empty()) {
        Log::Error("Stencil List is Empty.");
        return 0;
    }
    const int index = _list.front();
    // Taken from the front and returned to the back, so a freed index is lent again only after
    // those already waiting.
    _list.pop_front();
    return index;
}

void StencilManager::PushIndex(int index) {
    // An index listed twice would be lent to two holders at once.
    if (std::ranges::count(_list, index) > 0) return Log::Error("Index is Already Set.");
    _list.push_back(index);
}

Ref<ScreenEffect> ScreenEffectUtils::Begin(LayerKind layerKind, EffectKind) {
    auto profile = GameUtils::LoadScreenEffectProfile("ScreenEffectProfile/MotionBlur");
    if (profile) {
        // The settings are changed on a copy, so the loaded profile keeps its own values. If
        // loading failed, the null profile is passed on as it is.
        profile = std::make_shared<ScreenEffectProfile>(*profile);
        profile->sampleCount = 4;
        profile->frameBlending = 0;
    }
    return Begin(layerKind, profile);
}

Ref<ScreenEffect> ScreenEffectUtils::Begin(LayerKind layerKind, std::shared_ptr<ScreenEffectProfile> profile) {
    ScreenEffect& effect = EffectOf(layerKind);
    // Replaces whatever profile the camera already had; effects do not stack.
    effect.SetProfile(std::move(profile));
    effect.SetEnabled(true);
    return effect;
}

void ScreenEffectUtils::Stop(LayerKind layerKind) { Stop(EffectOf(layerKind)); }

void ScreenEffectUtils::Stop(ScreenEffect& behaviour) {
    behaviour.ResetTemporalEffects();
    behaviour.SetProfile(nullptr);
    behaviour.SetEnabled(false);
}

void RendererExtension::SetSortingLayer(Renderer& renderer, SortingLayerKind kind) {
    renderer.SetSortingLayer(static_cast<int>(kind));
}

void RendererExtension::SetSortingOrder(Renderer& renderer, int order) { renderer.SetSortingOrder(order); }

void RendererExtension::ReplaceMainTexture(Renderer& renderer, TexturePtr texture) {
    renderer.GetMaterial().mainTexture = std::move(texture);
}

void RendererExtension::ReplaceMainTexture(Renderer& renderer, std::string_view texturePath) {
    const TexturePtr texture = GameUtils::LoadTexture(texturePath);
    if (!texture) return Log::Error("ReplaceMainTexture : texture is not found...path is {}", texturePath);
    ReplaceMainTexture(renderer, texture);
}

void FixedPosition::OnCreate() { _position = GetObject().Position(); }

// Written back on each update, which also undoes moves made to the object itself.
void FixedPosition::OnUpdate() { GetObject().SetPosition(_position); }

VELTRUNE_COMPONENT(FixedPosition);

}  // namespace veltrune
