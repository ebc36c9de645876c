/*
 * Draws a special card's picture inside a mask by giving the materials below its root a cut-in
 * shader and the card's stencil index. The shader kind and the index are kept as members, and a
 * change to either goes through ApplyShaders, which sets both again, so neither setting undoes the
 * other.
 */
#include "fx/cutin/anim2d_special_card.h"

#include "engine/draw/renderer.h"
#include "fx/cutin/anim2d_manager.h"

namespace veltrune {
namespace {

const Vec3 kLyingFlat{90, 0, 0};

}  // namespace

Ref<Anim2DSpecialCard> Anim2DSpecialCard::CreateOnCard(const std::string& path, Ref<Object> face, float scale,
                                                       float height, int stencilIndex) {
    const auto animation = Anim2DManager::Instance().CreateTemplate<Anim2DSpecialCard>(path, std::move(face));
    if (!animation) return nullptr;
    animation->SetLocalScale(scale);
    animation->SetRotate(kLyingFlat);
    animation->SetLocalPosition(0, height, 0);
    animation->SetStencil(stencilIndex);
    return animation;
}

// Inactive children are included, so a part that is switched on later already has its shader and
// stencil. The pointers lead into the renderers' own materials, so use them at once and do not
// store them.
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
        // The blend mode is carried over from the shader being replaced; the rest comes from the
        // members.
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
    // Without a root the exchange is not reached, so the kind is not recorded as applied.
    if (!_root || std::exchange(_shaderKind, kind) == kind) return;
    ApplyShaders();
    for (Material* material : AllMaterials()) material->grayScaleColor = {r, g, b, 1};
}

void Anim2DSpecialCard::SetRenderQueue(int queue) {
    for (Material* material : AllMaterials()) material->SetRenderQueue(queue);
}

}  // namespace veltrune
