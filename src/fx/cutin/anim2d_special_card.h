#pragma once

#include <string>
#include <vector>

#include "engine/draw/material.h"
#include "fx/cutin/anim2d_base.h"

namespace veltrune {

/// The moving picture of a special card. With its nested animations and effects, it is drawn only where the card's
/// background has written the card's stencil index.
class Anim2DSpecialCard : public Anim2DBase {
public:
    /// Lays the picture flat on the card's face, `height` above it, masked by the card's stencil. Null when there is
    /// no such template.
    static Ref<Anim2DSpecialCard> CreateOnCard(const std::string& path, Ref<Object> face, float scale, float height,
                                               int stencilIndex);
    void SetStencil(int stencilIndex);
    /// Stays masked, grey or not.
    void ChangeShader(ShaderKind kind, float r, float g, float b) override;
    /// Below 1 means each shader's own queue.
    void SetRenderQueue(int queue);

private:
    std::vector<Material*> AllMaterials() const;
    void ApplyShaders();

    int _stencilIndex = 0;
};

}  // namespace veltrune
