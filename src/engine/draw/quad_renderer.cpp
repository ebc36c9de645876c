/*
 * Places one textured rectangle in its object's local plane and lists it once for each material.
 * Draw takes its area from LocalBounds, so what is drawn and what is measured agree. Read and
 * CopyFrom fill the same fields, from a template or from another quad.
 */
#include "engine/draw/quad_renderer.h"

#include "engine/draw/draw_list.h"
#include "engine/scene/template_registry.h"

namespace veltrune {

VELTRUNE_ELEMENT("quad", QuadRenderer);
VELTRUNE_ELEMENT("sprite3d", SpriteRenderer);
VELTRUNE_COMPONENT(QuadRenderer);
VELTRUNE_COMPONENT(SpriteRenderer);

QuadRenderer::QuadRenderer() { GetMaterial().SetShader(Shader::kUnlitTexture); }

Rect QuadRenderer::LocalBounds() const {
    Vec2 size = _size;
    // A 200 by 100 picture at 100 per unit gives 2 by 1, which the centred pivot places at (-1,
    // -0.5). With neither size nor texture the area is empty.
    if (size == Vec2(0) && GetTexture()) size = (_sprite ? _sprite.size : GetTexture()->Size()) / _pixelsPerUnit;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void QuadRenderer::Draw(DrawList& list) {
    if (!_isDoubleSided && !list.SeesFront()) return;
    const Rect area = LocalBounds();
    for (const Material& material : Materials()) {
        list.SetMaterial(material);
        // Compared by address: the sprite stands in for the first material's texture only.
        if (_sprite && &material == &GetMaterial()) {
            list.AddSprite(_sprite, area, GetColor(), 1 / _pixelsPerUnit);
        } else {
            list.AddRect(material.mainTexture, area, {0, 0, 1, 1}, GetColor());
        }
    }
}

void QuadRenderer::Read(const TemplateNode& node) {
    Renderer::Read(node);
    node.Read("size", _size);
    node.Read("pivot", _pivot);
    node.Read("pixelsPerUnit", _pixelsPerUnit);
    node.Read("doubleSided", _isDoubleSided);
    const std::string path = node.Get("texture", "");
    if (path.empty()) return;

    Sprite picture = Sprite::Load(path);
    if (!picture) node.Fail("there is no picture \"" + path + "\"");
    GetMaterial().mainTexture = picture.texture;
    // A kept sprite hides the material's texture, so one is kept only when its uv differs from the
    // default.
    if (picture.uv != Sprite().uv) _sprite = std::move(picture);
}

void QuadRenderer::CopyFrom(const Component& source) {
    Renderer::CopyFrom(source);
    const auto& other = static_cast<const QuadRenderer&>(source);
    _size = other._size;
    _pivot = other._pivot;
    _pixelsPerUnit = other._pixelsPerUnit;
    _isDoubleSided = other._isDoubleSided;
    _sprite = other._sprite;
}

SpriteRenderer::SpriteRenderer() {
    GetMaterial().SetShader(Shader::kSprite);
    SetDoubleSided(true);
}

}  // namespace veltrune
