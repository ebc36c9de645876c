/*
 * Loads a picture and a size from the template, then masks the draw state with them.
 */
#include "fx/model/texture_mask.h"

#include "engine/core/object.h"
#include "engine/scene/template_registry.h"

namespace veltrune {

VELTRUNE_COMPONENT(TextureMask);

void TextureMask::Read(const TemplateNode& node) {
    node.Read("size", _size);
    _texture = Texture::Load(node.Get("texture"));
    if (!_texture) node.Fail("there is no such picture");
}

void TextureMask::Inherit(DrawState& state) const {
    // Centred on the object's origin: a size of 6 by 6 spans -3 to 3.
    state.MaskWith(GetObject().WorldMatrix(), {-_size.x / 2, -_size.y / 2, _size.x, _size.y}, _texture);
}

}  // namespace veltrune
