/*
 * Lays text out lazily and draws it. Setters that bear on the layout end in OnRectChanged, which
 * drops the cached one; Layout() builds it again from the text, the style and Room() when
 * something asks. Size() and Draw() both go through that cache. Colour, effect and gradient sit in
 * the paint, outside the layout, so changing them costs no new one.
 */
#include "engine/ui/label.h"

#include "engine/base/text.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/template_node.h"

namespace veltrune {

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    OnRectChanged();
}

void Label::SetFontSize(int size) {
    if (std::exchange(_style.fontSize, size) != static_cast<float>(size)) OnRectChanged();
}

void Label::SetAlign(TextAlign align) {
    if (std::exchange(_style.align, align) != align) OnRectChanged();
}

void Label::SetMarkup(bool readsMarkup) {
    if (std::exchange(_style.markup, readsMarkup) != readsMarkup) OnRectChanged();
}

void Label::SetOverflow(Overflow overflow) {
    if (std::exchange(_overflow, overflow) != overflow) OnRectChanged();
}

void Label::SetGradient(const Color& top, const Color& bottom) {
    _paint.gradientTop = top;
    _paint.gradientBottom = bottom;
}

// An asked size of 300 by 80 gives (300, 0) under kResizeHeight and (0, 0) under kResizeFreely.
Vec2 Label::Room() const {
    if (_overflow == Overflow::kResizeFreely) return {0, 0};
    return {AskedSize().x, _overflow == Overflow::kResizeHeight ? 0 : AskedSize().y};
}

// With both sides given, no layout is needed. Otherwise a growing side takes the printed length,
// rounded up: room (300, 0) and print (212.4, 47.2) give (300, 48).
Vec2 Label::Size() const {
    const Vec2 room = Room();
    if (room.x > 0 && room.y > 0) return room;
    const Vec2 printed = glm::ceil(PrintedSize());
    return {room.x > 0 ? room.x : printed.x, room.y > 0 ? room.y : printed.y};
}

// The reference points into the cache, so it is good only until the next change that resets the
// layout.
const TextLayout& Label::Layout() const {
    if (_layout) return *_layout;
    TextStyle style = _style;
    style.maxWidth = Room().x;
    style.maxHeight = Room().y;
    style.shrinkToFit = true;
    return _layout.emplace(_text, style);
}

void Label::OnRectChanged() {
    _layout.reset();
    Widget::OnRectChanged();
}

void Label::Read(const TemplateNode& node) {
    node.ReadEnum("align", _style.align, {"left", "center", "right"});
    node.ReadEnum("valign", _anchor, {"top", "middle", "bottom"});
    // The position is that of the edge which the text keeps to.
    SetPivot({static_cast<int>(_style.align) / 2.0f, 1 - static_cast<int>(_anchor) / 2.0f});
    Widget::Read(node);

    _text = ReplaceAll(node.Get("text", node.Text()), "\\n", "\n");
    node.ReadEnum("font", _style.face, {"bold", "regular", "serif"});
    node.Read("size", _style.fontSize);
    node.Read("wrap", _style.wrap);
    node.Read("lineHeight", _style.lineHeight);
    node.Read("spacing", _style.letterSpacing);
    node.Read("fixedCells", _style.fixedCells);
    node.Read("markup", _style.markup);
    node.ReadEnum("effect", _paint.effect, {"none", "shadow", "outline", "outline8"});
    node.Read("effectColor", _paint.effectColor);
    node.Read("effectSize", _paint.effectSize);
    node.Read("gradientTop", _paint.gradientTop);
    node.Read("gradientBottom", _paint.gradientBottom);
    // The fields above were written past the setters, so a layout cached before this point would
    // still show the old text.
    _layout.reset();
}

void Label::CopyFrom(const Component& source) {
    Widget::CopyFrom(source);
    const auto& other = static_cast<const Label&>(source);
    _text = other._text;
    _style = other._style;
    _paint = other._paint;
    _overflow = other._overflow;
    _layout = other._layout;
}

void Label::Draw(DrawList& list) {
    if (_text.empty()) return;
    // The colour goes in opaque; the widget's own alpha is left out of the paint.
    _paint.color = GetColor().WithAlpha(1);
    ApplyMaterial(list);
    list.AddText(Layout(), PrintedRect(), _paint);
}

}  // namespace veltrune
