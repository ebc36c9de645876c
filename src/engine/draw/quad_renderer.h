#pragma once

#include "engine/draw/renderer.h"

namespace veltrune {

/// One textured rectangle in the local x-y plane, drawn once for each material. Every model is a tree of these.
/// Its front is the -z side, so rotated (90, 0, 0) it lies on the board and faces up; its back is not drawn.
class QuadRenderer : public Renderer {
public:
    QuadRenderer();

    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }
    /// The point of the rectangle that lies on the object, from (0, 0) at the bottom left to (1, 1).
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    void SetDoubleSided(bool isDoubleSided) { _isDoubleSided = isDoubleSided; }

    /// Shows this instead of the first material's texture; an empty sprite goes back to that.
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    const Sprite& GetSprite() const { return _sprite; }
    /// The same for a whole texture. The material stays as it is.
    void SetTexture(TexturePtr texture) { _sprite = Sprite::Whole(std::move(texture)); }
    /// The texture that is shown.
    const TexturePtr& GetTexture() const { return _sprite ? _sprite.texture : GetMaterial().mainTexture; }

    /// How many units of a sprite's authored size make one local unit.
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float pixelsPerUnit) { _pixelsPerUnit = pixelsPerUnit; }

    /// A size of zero takes the picture's own.
    Rect LocalBounds() const override;
    void Draw(DrawList& list) override;
    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;

private:
    Vec2 _size{0, 0};
    Vec2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100;
    bool _isDoubleSided = false;
    Sprite _sprite;
};

/// A quad that is seen from both sides and uses the sprite shader: icons and marks.
class SpriteRenderer : public QuadRenderer {
public:
    SpriteRenderer();
};

}  // namespace veltrune
