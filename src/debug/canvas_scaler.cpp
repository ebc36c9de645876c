/*
 * Derives one scale factor from the canvas's width over the reference width and writes it to the
 * object's local scale, on creation and again whenever the reference resolution is set.
 */
#include "debug/canvas_scaler.h"

#include "engine/core/object.h"
#include "engine/scene/template_node.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"

namespace veltrune {

Vec2 CanvasScaler::CanvasSize() const {
    const Ref<Panel> panel = GetObject().GetComponent<Panel>();
    return panel ? panel->Size() : Vec2(UiRoot::kWidth, UiRoot::kHeight);
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    _referenceResolution = resolution;
    Apply();
}

float CanvasScaler::ScaleFactor() const {
    // A canvas 1280 wide with a reference of 800 gives 1.6. A reference width of zero or less
    // gives 1, which avoids dividing by zero.
    return _referenceResolution.x > 0 ? CanvasSize().x / _referenceResolution.x : 1;
}

void CanvasScaler::Read(const TemplateNode& node) {
    node.Read("referenceWidth", _referenceResolution.x);
    node.Read("referenceHeight", _referenceResolution.y);
}

void CanvasScaler::Apply() { GetObject().SetLocalScale(Vec3(ScaleFactor(), ScaleFactor(), 1)); }

VELTRUNE_COMPONENT(CanvasScaler);

}  // namespace veltrune
