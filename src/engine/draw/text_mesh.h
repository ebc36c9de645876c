#pragma once

#include <optional>
#include <string>

#include "engine/draw/renderer.h"
#include "engine/draw/text_layout.h"

namespace veltrune {

/// Text in the 3D scene, in the local x-y plane like a quad. Sizes are in local units.
/// The colour is the renderer's; it leaves `<color>` spans and the outline alone, except for its alpha.
class TextMesh : public Renderer {
public:
    TextMesh();

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _style.fontSize; }
    void SetFontSize(float size);
    const TextStyle& Style() const { return _style; }
    /// The room of the style is a box centred on the object; without one the text is aligned on the object itself.
    void SetStyle(const TextStyle& style);
    void SetAnchor(TextAnchor anchor) { _anchor = anchor; }
    /// The effect and the gradient. Its `color` is not used.
    TextPaint& Paint() { return _paint; }

    const TextLayout& Layout() const;
    Rect LocalBounds() const override;
    void Draw(DrawList& list) override;
    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;

private:
    std::string _text;
    TextStyle _style;
    TextAnchor _anchor = TextAnchor::kMiddle;
    TextPaint _paint;
    mutable std::optional<TextLayout> _layout;
};

/// The second kind of 3D text. It looks the same, but has shaders of its own.
class SdfText : public TextMesh {
public:
    SdfText();
};

}  // namespace veltrune
