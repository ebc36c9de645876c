#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace veltrune {

/// Scales the developer scenes' canvas so that its reference resolution fills the canvas's rectangle, matched by
/// width. Until a scene gives it one, the reference is the small default below, which blows the controls up.
class CanvasScaler : public Component {
public:
    static constexpr Vec2 kDefaultReferenceResolution{800, 600};

    /// The rectangle of the canvas's panel: the whole UI unless the panel is given a size.
    Vec2 CanvasSize() const;
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    float ScaleFactor() const;

    void Read(const TemplateNode& node) override;
    void OnCreate() override { Apply(); }

private:
    void Apply();

    Vec2 _referenceResolution = kDefaultReferenceResolution;
};

}  // namespace veltrune
