#include "fx/cutin/anim2d_special_card.h"

#include "engine/draw/renderer.h"

namespace veltrune {

std::vector<Material*> Anim2DSpecialCard::AllMaterials() const {
    std::vector<Material*> materials;
    if (!_root) return materials;
    for (const Ref<Renderer>& renderer : _root->GetObject().GetComponentsInChildren<Renderer>(Include::kInactiveToo)) {
        for (Material& material : renderer->Materials()) materials.push_back(&material);
    }
    return materials;
}

void Anim2DSpecialCard::ApplyShaders() {
    for (Material* material : AllMaterials()) {
        material->SetShader(Shader::ForCutin(material->GetShader().blend, _shaderKind == ShaderKind::kGrayScale, true));
        material->stencil = _stencilIndex;
    }
}

void Anim2DSpecialCard::SetStencil(int stencilIndex) {
    if (!_root) return;
    _stencilIndex = stencilIndex;
    ApplyShaders();
}

void Anim2DSpecialCard::ChangeShader(ShaderKind kind, float r, float g, float b) {
    if (!_root || std::exchange(_shaderKind, kind) == kind) return;
    ApplyShaders();
    for (Material* material : AllMaterials()) material->grayScaleColor = {r, g, b, 1};
}

void Anim2DSpecialCard::SetRenderQueue(int queue) {
    for (Material* material : AllMaterials()) material->SetRenderQueue(queue);
}

}  // namespace veltrune
