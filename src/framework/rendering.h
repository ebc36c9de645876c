#pragma once

#include <deque>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/draw/texture.h"
#include "framework/layer_utils.h"
#include "framework/singleton.h"

namespace veltrune {

class Renderer;
class ScreenEffect;
struct ScreenEffectProfile;

/// Lends the stencil indices 1 to 255, with which each special card masks its animation to its own frame.
class StencilManager : public Singleton<StencilManager> {
public:
    StencilManager();

    /// 0 when none is free.
    int PopIndex();
    void PushIndex(int index);

private:
    std::deque<int> _list;
};

namespace ScreenEffectUtils {

enum class EffectKind { kMotionBlur };

/// Turns an effect on for the camera that draws a layer.
Ref<ScreenEffect> Begin(LayerKind layerKind, EffectKind effectKind);
Ref<ScreenEffect> Begin(LayerKind layerKind, std::shared_ptr<ScreenEffectProfile> profile);
void Stop(LayerKind layerKind);
void Stop(ScreenEffect& behaviour);

}  // namespace ScreenEffectUtils

namespace RendererExtension {

void SetSortingLayer(Renderer& renderer, SortingLayerKind kind);
void SetSortingOrder(Renderer& renderer, int order);
void ReplaceMainTexture(Renderer& renderer, TexturePtr texture);
/// A missing texture is logged and changes nothing.
void ReplaceMainTexture(Renderer& renderer, std::string_view texturePath);

}  // namespace RendererExtension

/// Keeps its object where it was made, whatever its parents do.
class FixedPosition : public Component {
public:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Vec3 _position{0};
};

}  // namespace veltrune
