#pragma once

#include "engine/draw/drawable.h"
#include "engine/draw/texture.h"

namespace veltrune {

/// Cuts its object's pictures to the shape of another: `<TextureMask texture="Path" size="6 6"/>`.
class TextureMask : public Drawable {
public:
    void Read(const TemplateNode& node) override;
    void Inherit(DrawState& state) const override;

private:
    TexturePtr _texture;
    Vec2 _size{1, 1};
};

}  // namespace veltrune
