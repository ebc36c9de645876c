/*
 * Turns the renderers of a subtree grey by swapping their shaders, and back again. SetGrayScale
 * hands a renderer to the nearest component that does its own greying, if there is one, and treats
 * the others itself. TurnGray records the shaders by renderer id, and TurnBack restores them from
 * that record.
 */
#include "framework/behaviour_base.h"

#include "engine/base/text.h"
#include "engine/draw/renderer.h"

namespace veltrune {
namespace {

std::string GrayShaderName(const std::string& name) {
    if (name == Shader::kText) return std::string(Shader::kTextGrey);
    if (name == Shader::kSdfText) return std::string(Shader::kSdfTextGrey);
    if (name == "Quorvant/SpecialCard/Background" || name == "Quorvant/SpecialCard/Particles/Alpha Blended" ||
        name == "Quorvant/SpecialCard/Particles/Additive") {
        // Inserts a "Grayscale/" folder before the last part of the name, while the particle
        // shaders below get their prefix in front of the whole name.
        return ReplaceAll(name, "Quorvant/SpecialCard/", "Quorvant/SpecialCard/Grayscale/");
    }
    if (name == Shader::kParticleAdd || name == Shader::kParticleAlpha || name == Shader::kUnlitTexture) {
        return "Quorvant/Grayscale/" + name;
    }
    // Mobile particles keep their colour.
    if (name == Shader::kMobileParticleAdd) return std::string(Shader::kParticleAdd);
    if (name == Shader::kMobileParticleAlpha) return std::string(Shader::kParticleAlpha);
    // Whatever is not listed above shares one grey shader.
    return std::string(Shader::kGrey);
}

// Carries the render queue over the change, so the material keeps its place in the drawing order.
void SwapShader(Material& material, const Shader& shader) {
    const int queue = material.RenderQueue();
    material.SetShader(shader);
    material.SetRenderQueue(queue);
}

}  // namespace

// The parameters are taken by value because they must live in the coroutine until the wait is
// over.
Routine BehaviourBase::RoutineDelayMethod(Action method, float delay) {
    co_await Seconds(delay);
    Call(method);
}

void BehaviourBase::SetGrayScale(bool flg, float r, float g, float b) {
    // Repeating the current state does nothing, even with other weights; turn it back first to
    // change them.
    if (flg == _isGrayScale) return;
    for (const Ref<Renderer>& renderer : GetObject().GetComponentsInChildren<Renderer>()) {
        if (const Ref<BehaviourBase> owner = FindGrayScaleOwner(*renderer)) {
            // Reached once for each renderer under that owner; the base version returns at once on
            // the later calls, as its flag is set by then.
            owner->SetGrayScale(flg, r, g, b);
        } else if (flg) {
            TurnGray(*renderer, {r, g, b, 1});
        } else {
            TurnBack(*renderer);
        }
    }
    _isGrayScale = flg;
}

Ref<BehaviourBase> BehaviourBase::FindGrayScaleOwner(const Renderer& renderer) const {
    // Climbs from the renderer up to and including this object, so the nearest owner wins.
    for (Ref<Object> object = renderer.GetObject(); object != GetObject().Parent(); object = object->Parent()) {
        for (const Ref<BehaviourBase>& behaviour : object->GetComponents<BehaviourBase>()) {
            if (behaviour != this && behaviour->HasOwnGrayScale()) return behaviour;
        }
    }
    return nullptr;
}

void BehaviourBase::TurnGray(Renderer& renderer, const Color& weights) {
    std::vector<const Shader*>& defaults = _defaultShaderList[renderer.InstanceId()];
    for (size_t i = 0; Material & material : renderer.Materials()) {
        // Recorded only the first time, so a later greying still starts from the original shader.
        if (defaults.size() <= i) defaults.push_back(&material.GetShader());
        // The index moves on before the `continue` below, which keeps it in step with the
        // materials.
        const std::string& name = defaults[i++]->name;
        const Shader* gray = Contains(name, "Grayscale") ? nullptr : Shader::Find(GrayShaderName(name));
        if (!gray) continue;
        SwapShader(material, *gray);
        material.grayScaleColor = weights;
    }
}

void BehaviourBase::TurnBack(Renderer& renderer) {
    const auto found = _defaultShaderList.find(renderer.InstanceId());
    // A renderer that was not turned grey here has no record.
    if (found == _defaultShaderList.end()) return;
    // The number of materials may have changed since, so only those with a recorded shader are
    // restored.
    const size_t count = std::min(found->second.size(), renderer.Materials().size());
    for (size_t i = 0; i < count; ++i) SwapShader(renderer.Materials()[i], *found->second[i]);
}

}  // namespace veltrune
