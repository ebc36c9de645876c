#pragma once

#include <optional>
#include <string>

#include "engine/draw/text_layout.h"
#include "engine/ui/widget.h"

namespace veltrune {

/// Text, with `[RRGGBB]…[-]` and `[c]…[/c]` markup. A side of length 0 grows with the text; text that exceeds a
/// given side wraps and then shrinks, so it never leaves its rectangle.
class Label final : public Widget {
public:
    enum class Overflow { kShrink, kResizeHeight, kResizeFreely };

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    int FontSize() const { return static_cast<int>(_style.fontSize); }
    void SetFontSize(int size);
    void SetAlign(TextAlign align);
    void SetMarkup(bool readsMarkup);
    void SetOverflow(Overflow overflow);

    TextEffect Effect() const { return _paint.effect; }
    void SetEffect(TextEffect effect) { _paint.effect = effect; }
    const Color& EffectColor() const { return _paint.effectColor; }
    void SetEffectColor(const Color& color) { _paint.effectColor = color; }
    /// Multiplies the colour from the top of each line to its bottom.
    void SetGradient(const Color& top, const Color& bottom);

    Vec2 Size() const override;
    /// What the text itself covers.
    Vec2 PrintedSize() const { return Layout().Size(); }
    /// Where the text lies in local space; the layout's glyphs count from its top left.
    Rect PrintedRect() const { return Layout().Place(LocalRect(), _anchor); }
    const TextLayout& Layout() const;

    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;
    void Draw(DrawList& list) override;

private:
    void OnRectChanged() override;
    /// The room that the text has; 0 on a side that grows.
    Vec2 Room() const;

    std::string _text;
    TextStyle _style;
    TextPaint _paint;
    TextAnchor _anchor = TextAnchor::kMiddle;
    Overflow _overflow = Overflow::kShrink;
    mutable std::optional<TextLayout> _layout;
};

}  // namespace veltrune
