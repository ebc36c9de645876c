/*
 * Sends clicks through SceneBase's click process and hands the callback ClickProcessEnd, to be
 * called when its work is done.
 */
#include "framework/widget/widget_button.h"

#include "engine/scene/template_registry.h"
#include "framework/scene/scene_base.h"

namespace veltrune {

void WidgetButton::SetClickCallback(MyClickProcess::Callback callback) {
    onClick.Set([this] { SceneBase::TryClickProcess(*this); });
    _clickCallback = std::move(callback);
}

bool WidgetButton::RunClickProcess() {
    if (!_clickCallback) return false;
    Call(_clickCallback, Bind(&WidgetButton::ClickProcessEnd));
    return true;
}

// Hiding the button ends its click process even if the callback never reported back.
void WidgetButton::OnDisable() {
    Button::OnDisable();
    ClickProcessEnd();
}

void WidgetButton::ClickProcessEnd() { SceneBase::EndClickProcess(*this); }

VELTRUNE_COMPONENT(WidgetButton);

}  // namespace veltrune
