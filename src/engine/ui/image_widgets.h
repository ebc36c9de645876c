#pragma once

#include <string>

#include "engine/draw/texture.h"
#include "engine/ui/widget.h"

namespace veltrune {

/// A widget that shows a picture, stretched over its rectangle. Without a picture it draws nothing.
class ImageWidget : public Widget {
public:
    enum class Flip { kNone, kHorizontal, kVertical, kBoth };

    void SetFlip(Flip flip) { _flip = flip; }
    /// The picture's own size; zero without one.
    Vec2 NativeSize() const { return _picture.size; }
    /// Takes the picture's own size.
    void MakePixelPerfect();

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void Draw(DrawList& list) override;

protected:
    const Sprite& Picture() const { return _picture; }
    /// A side that has no length yet takes the picture's.
    void SetPicture(Sprite picture);

private:
    Sprite _picture;
    Flip _flip = Flip::kNone;
    bool _keepsAspect = false;
    float _borderScale = 1;
};

/// Shows a named sprite of an atlas, in nine slices if it has a border.
class SpriteWidget final : public ImageWidget {
public:
    const AtlasPtr& GetAtlas() const { return _atlas; }
    void SetAtlas(AtlasPtr atlas);
    const std::string& SpriteName() const { return _spriteName; }
    /// A name that the atlas still lacks at the next update is logged as an error. An empty one shows nothing.
    void SetSpriteName(std::string name);

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void OnUpdate() override;

private:
    void Resolve();
    bool IsMissing() const { return !_spriteName.empty() && !Picture(); }

    AtlasPtr _atlas;
    std::string _spriteName;
};

/// Shows a whole texture.
class TextureWidget final : public ImageWidget {
public:
    const TexturePtr& MainTexture() const { return Picture().texture; }
    /// Null clears it.
    void SetMainTexture(TexturePtr texture);
    /// The part of the texture that is shown, in fractions from its bottom left.
    void SetUvRect(const Rect& uv);

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;

private:
    Rect _uv{0, 0, 1, 1};
};

}  // namespace veltrune
