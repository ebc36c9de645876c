// The template elements of the toolkit. docs/ui.md describes them.

#include "engine/scene/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layouts.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"

namespace veltrune {
namespace {

// What an element does about touch when its template has no "touch" attribute.
enum class Touch { kNo, kYes };

/// `anchor` makes x and y count from a place on the parent's rectangle.
void ApplyAnchor(Object& object, const TemplateNode& node) {
    Vec2 place{0};
    if (!ReadPlace(node, "anchor", place)) return;
    const Rect parent = ParentRect(object);
    // On a parent with x -100 and width 200, a place of 1 gives the point 100, so a local x of -10
    // becomes 90.
    const Vec2 point = Vec2(parent.x, parent.y) + Vec2(parent.width, parent.height) * place;
    object.SetLocalPosition(object.LocalPosition() + Vec3(point, 0));
}

// The collider comes last, when the components it may depend on are already on the object. The
// "touch" attribute overrides the element's default either way.
template <Touch kTouch, class... Components>
void Build(Object& object, const TemplateNode& node) {
    ApplyAnchor(object, node);
    AddAllAuthored<Components...>(object, node);
    if (node.Get("touch", kTouch == Touch::kYes)) FitCollider(object);
}

void BuildScroll(Object& object, const TemplateNode& node) {
    Build<Touch::kYes, Panel, ScrollView>(object, node);
    const Ref<Panel> panel = object.GetComponent<Panel>();
    // Checked after Build has read the template, so another clipping chosen there stays. An
    // explicit choice of none cannot be told from the default and becomes a rectangle too.
    if (panel->GetClipping() == Panel::Clipping::kNone) panel->SetClipping(Panel::Clipping::kRectangle);
}

}  // namespace

// For each Build line the template arguments are the whole definition: the default for touch, then
// the components in the order in which AddAllAuthored receives them.
VELTRUNE_ELEMENT_BUILDER("panel", &Build<Touch::kNo, Panel>);
VELTRUNE_ELEMENT_BUILDER("widget", &Build<Touch::kNo, Widget>);
VELTRUNE_ELEMENT_BUILDER("sprite", &Build<Touch::kNo, SpriteWidget>);
VELTRUNE_ELEMENT_BUILDER("texture", &Build<Touch::kNo, TextureWidget>);
VELTRUNE_ELEMENT_BUILDER("label", &Build<Touch::kNo, Label>);
VELTRUNE_ELEMENT_BUILDER("button", &Build<Touch::kYes, SpriteWidget>);
VELTRUNE_ELEMENT_BUILDER("toggle", &Build<Touch::kYes, SpriteWidget, Toggle>);
VELTRUNE_ELEMENT_BUILDER("input", &Build<Touch::kYes, SpriteWidget, InputField>);
VELTRUNE_ELEMENT_BUILDER("gauge", &Build<Touch::kNo, Widget, ProgressBar>);
VELTRUNE_ELEMENT_BUILDER("slider", &Build<Touch::kYes, Widget, Slider>);
VELTRUNE_ELEMENT_BUILDER("scrollbar", &Build<Touch::kNo, Widget, ScrollBar>);
VELTRUNE_ELEMENT_BUILDER("scroll", &BuildScroll);
VELTRUNE_ELEMENT_BUILDER("grid", &Build<Touch::kNo, Grid>);
VELTRUNE_ELEMENT_BUILDER("stack", &Build<Touch::kNo, Stack>);

VELTRUNE_COMPONENT(Panel);
VELTRUNE_COMPONENT(Widget);

}  // namespace veltrune
