#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "framework/scene_object.h"

namespace veltrune {

class Renderer;
struct Shader;

/// The base of the game's scene components. It has every `SceneObjectExtension` operation for its own object.
class BehaviourBase : public Behaviour, public SceneObjectExtension {
public:
    SceneObject GetSceneObject() const { return GetObject(); }

    virtual void SetActive(bool flg) { SceneObjectExtension::SetActive(flg); }
    virtual void DestroySceneObject() { SceneObjectExtension::DestroySceneObject(); }
    using SceneObjectExtension::SetLayerAllChildren;
    virtual void SetLayerAllChildren(LayerKind kind) { SceneObjectExtension::SetLayerAllChildren(kind); }

    /// Turns the renderers of the active subtree grey, with these weights, or back.
    virtual void SetGrayScale(bool flg, float r = 0.3f, float g = 0.6f, float b = 0.1f);

    /// Never calls within this frame, and not at all once the object is deactivated or destroyed.
    RoutineHandle DelayMethod(Action method, float delay) { return Delay(delay, std::move(method)); }
    static Routine RoutineDelayMethod(Action method, float delay);

protected:
    /// A component that says yes is asked to grey the renderers under it itself when an ancestor turns grey.
    virtual bool HasOwnGrayScale() const { return false; }

    bool _isGrayScale = false;

private:
    Object& Target() const final { return GetObject(); }
    Ref<BehaviourBase> FindGrayScaleOwner(const Renderer& renderer) const;
    void TurnGray(Renderer& renderer, const Color& weights);
    void TurnBack(Renderer& renderer);

    /// By renderer: the shaders that its materials had before they first turned grey.
    std::map<uint32_t, std::vector<const Shader*>> _defaultShaderList;
};

}  // namespace veltrune
