/*
 * Draws a picture into a widget's rectangle, the picture being either a named sprite of an atlas
 * or a texture. Both kinds hand it to the shared base, which fills in missing sizes and takes care
 * of aspect, mirroring and tint. Atlas and sprite name can be set in either order, as each change
 * looks the sprite up again.
 */
#include "engine/ui/image_widgets.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/template_node.h"

namespace veltrune {
namespace {

// The largest rectangle of the given proportions, centred in the area: a 200 by 100 shape in a 100
// by 100 area is scaled by 0.5 to 100 by 50. Both sides of the shape must be above zero.
Rect FitInside(const Rect& area, Vec2 shape) {
    const Vec2 size = shape * std::min(area.width / shape.x, area.height / shape.y);
    const Vec2 corner = area.Center() - size / 2.0f;
    return {corner.x, corner.y, size.x, size.y};
}

}  // namespace

void ImageWidget::MakePixelPerfect() {
    if (_picture) SetSize(_picture.size);
}

void ImageWidget::SetPicture(Sprite picture) {
    _picture = std::move(picture);
    const Vec2 size = Size();
    if (!_picture || (size.x > 0 && size.y > 0)) return;
    // A widget 0 wide and 50 high that gets a 64 by 32 picture becomes 64 by 50.
    SetSize({size.x > 0 ? size.x : _picture.size.x, size.y > 0 ? size.y : _picture.size.y});
}

void ImageWidget::Read(const TemplateNode& node) {
    Widget::Read(node);
    node.ReadEnum("flip", _flip, {"none", "horizontal", "vertical", "both"});
    node.Read("keepAspect", _keepsAspect);
    node.Read("borderScale", _borderScale);
}

void ImageWidget::CopyFrom(const Component& source) {
    Widget::CopyFrom(source);
    const auto& other = static_cast<const ImageWidget&>(source);
    // Assigned directly, as SetPicture could change the size that the widget has just copied.
    _picture = other._picture;
    _flip = other._flip;
}

void ImageWidget::Draw(DrawList& list) {
    Rect area = DrawnRect();
    if (!_picture || area.width <= 0 || area.height <= 0) return;
    if (_keepsAspect) area = FitInside(area, _picture.size);
    // A negative side mirrors the picture: x 10 with width 100 becomes x 110 with width -100,
    // which covers the same ground. This has to follow the size check and the fitting, which both
    // expect positive sides.
    if (_flip == Flip::kHorizontal || _flip == Flip::kBoth) area = {area.Right(), area.y, -area.width, area.height};
    if (_flip == Flip::kVertical || _flip == Flip::kBoth) area = {area.x, area.Top(), area.width, -area.height};
    ApplyMaterial(list);
    list.AddSprite(_picture, area, GetColor().WithAlpha(1), _borderScale);
}

void SpriteWidget::SetAtlas(AtlasPtr atlas) {
    _atlas = std::move(atlas);
    Resolve();
}

void SpriteWidget::SetSpriteName(std::string name) {
    _spriteName = std::move(name);
    Resolve();
}

void SpriteWidget::Resolve() {
    const Sprite* found = _atlas ? _atlas->Find(_spriteName) : nullptr;
    // A miss sets an empty sprite, so that the former picture does not linger.
    SetPicture(found ? *found : Sprite{});
    // Atlas and name are set one after the other, so a miss counts only if it lasts.
    SetUpdating(IsMissing());
}

void SpriteWidget::OnUpdate() {
    // One check per miss is enough; the next Resolve switches updates on again if needed.
    SetUpdating(false);
    if (!IsMissing()) return;
    Log::Error("{}: no sprite \"{}\" in the atlas \"{}\"", GetObject().Path(), _spriteName,
               _atlas ? _atlas->Name() : "");
}

void SpriteWidget::Read(const TemplateNode& node) {
    ImageWidget::Read(node);
    if (std::string path; node.Read("atlas", path)) {
        // Set without Resolve, so that the lookup happens once, in SetSpriteName, with both parts
        // in place.
        _atlas = Atlas::Load(path);
        if (!_atlas) Log::Error("{}: there is no atlas \"{}\"", node.Where(), path);
    }
    SetSpriteName(node.Get("sprite", ""));
    if (!IsMissing()) return;
    Log::Error("{}: there is no sprite \"{}\"", node.Where(), _spriteName);
    // Cancels the check that Resolve has asked for, as the miss is already logged with its place
    // in the template.
    SetUpdating(false);
}

void SpriteWidget::CopyFrom(const Component& source) {
    ImageWidget::CopyFrom(source);
    const auto& other = static_cast<const SpriteWidget&>(source);
    _atlas = other._atlas;
    _spriteName = other._spriteName;
}

void TextureWidget::SetMainTexture(TexturePtr texture) {
    Sprite picture = Sprite::Whole(std::move(texture));
    picture.uv = _uv;
    // The natural size is that of the part shown: half the width of a 256 by 128 texture counts as
    // 128 by 128.
    picture.size *= Vec2(_uv.width, _uv.height);
    SetPicture(std::move(picture));
}

void TextureWidget::SetUvRect(const Rect& uv) {
    _uv = uv;
    // The texture is passed by value, so it is held while the picture that it comes from is
    // replaced.
    SetMainTexture(MainTexture());
}

void TextureWidget::Read(const TemplateNode& node) {
    ImageWidget::Read(node);
    if (std::vector<float> uv; node.Read("uv", uv)) {
        if (uv.size() != 4) node.Fail("uv takes x, y, width and height");
        // Has to be set before the texture is loaded below, since SetMainTexture cuts the picture
        // with it.
        _uv = {uv[0], uv[1], uv[2], uv[3]};
    }
    const std::string path = node.Get("texture", "");
    if (path.empty()) return;
    SetMainTexture(Texture::Load(path));
    if (!MainTexture()) Log::Error("{}: there is no texture \"{}\"", node.Where(), path);
}

void TextureWidget::CopyFrom(const Component& source) {
    ImageWidget::CopyFrom(source);
    _uv = static_cast<const TextureWidget&>(source)._uv;
}

}  // namespace veltrune
