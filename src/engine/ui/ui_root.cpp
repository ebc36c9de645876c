/*
 * Converts between screen pixels and UI units through the current root, or by screen height alone
 * when there is none.
 */
#include "engine/ui/ui_root.h"

#include "engine/scene/screen.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/ui_events.h"

namespace veltrune {
namespace {

Ref<UiRoot> currentRoot;

// A screen 960 pixels high gives 0.5 pixels per unit.
float PixelsPerUnit() { return Screen::Size().y / UiRoot::kHeight; }

}  // namespace

VELTRUNE_COMPONENT(UiRoot);

Ref<UiRoot> UiRoot::Current() { return currentRoot; }

Vec2 UiRoot::ScreenToUi(Vec2 screen) {
    if (currentRoot) return UiEvents::ScreenToLocal(currentRoot->GetObject(), screen);
    return (screen - Screen::Size() / 2.0f) / PixelsPerUnit();
}

Vec2 UiRoot::UiToScreen(Vec2 point) {
    const Vec2 plain = point * PixelsPerUnit() + Screen::Size() / 2.0f;
    if (!currentRoot) return plain;
    return UiEvents::LocalToScreen(currentRoot->GetObject(), {point, 0}).value_or(plain);
}

void UiRoot::OnCreate() { GetObject().SetLocalScale(Vec3(1 / kUnitsPerWorldUnit)); }

void UiRoot::OnEnable() {
    // The first root enabled stays current; a later one takes over if that is doomed when it is
    // enabled.
    if (!currentRoot || currentRoot->IsDoomed()) currentRoot = this;
}

}  // namespace veltrune
