/*
 * Draws text as a component of the scene and reads its settings from templates. The layout is
 * built when it is first asked for, by drawing or by the bounds, and kept until SetText or
 * SetStyle gets a different value. Anchor and paint are applied when drawing, so changing them
 * keeps the layout.
 */
#include "engine/draw/text_mesh.h"

#include "engine/base/text.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

constexpr float kOutlineShare = 0.07f;

}  // namespace

VELTRUNE_ELEMENT("text3d", TextMesh);
VELTRUNE_ELEMENT("sdftext", SdfText);

// Sizes are in local units here, so TextStyle's default of 40 and TextPaint's outline of 3 would
// be huge.
TextMesh::TextMesh() {
    GetMaterial().SetShader(Shader::kText);
    _style.fontSize = 1;
    _paint.effectSize = kOutlineShare;
}

void TextMesh::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _layout.reset();
}

void TextMesh::SetFontSize(float size) {
    TextStyle style = _style;
    style.fontSize = size;
    SetStyle(style);
}

void TextMesh::SetStyle(const TextStyle& style) {
    // exchange stores the new style and returns the old one for the comparison.
    if (std::exchange(_style, style) != style) _layout.reset();
}

const TextLayout& TextMesh::Layout() const {
    if (!_layout) _layout.emplace(_text, _style);
    return *_layout;
}

Rect TextMesh::LocalBounds() const {
    // The box is centred on the origin. With no limits it is a point, and the text is aligned on
    // that.
    return Layout().Place({-_style.maxWidth / 2, -_style.maxHeight / 2, _style.maxWidth, _style.maxHeight}, _anchor);
}

void TextMesh::Draw(DrawList& list) {
    if (!list.SeesFront()) return;
    _paint.color = GetColor();
    list.SetMaterial(GetMaterial());
    list.AddText(Layout(), LocalBounds(), _paint);
}

void TextMesh::Read(const TemplateNode& node) {
    Renderer::Read(node);
    // Templates write a line feed as a backslash and an n.
    _text = ReplaceAll(node.Get("text", ""), "\\n", "\n");
    node.Read("fontSize", _style.fontSize);
    node.ReadEnum("font", _style.face, {"bold", "regular", "serif"});
    node.ReadEnum("align", _style.align, {"left", "center", "right"});
    node.ReadEnum("anchor", _anchor, {"top", "middle", "bottom"});
    node.Read("width", _style.maxWidth);
    node.Read("height", _style.maxHeight);
    node.Read("wrap", _style.wrap);
    node.Read("shrink", _style.shrinkToFit);
    node.Read("lineHeight", _style.lineHeight);
    node.Read("fixedCells", _style.fixedCells);
    node.ReadEnum("effect", _paint.effect, {"none", "shadow", "outline"});
    node.Read("effectColor", _paint.effectColor);
    // Must follow the reading of fontSize, since the default is a share of it: size 2 gives 0.14.
    _paint.effectSize = node.Get("effectSize", _style.fontSize * kOutlineShare);
    node.Read("gradientTop", _paint.gradientTop);
    node.Read("gradientBottom", _paint.gradientBottom);
}

void TextMesh::CopyFrom(const Component& source) {
    Renderer::CopyFrom(source);
    const auto& other = static_cast<const TextMesh&>(source);
    _text = other._text;
    _style = other._style;
    _anchor = other._anchor;
    _paint = other._paint;
    // The copy takes over a layout already built, which matches the text and style copied above.
    _layout = other._layout;
}

SdfText::SdfText() { GetMaterial().SetShader(Shader::kSdfText); }

}  // namespace veltrune
