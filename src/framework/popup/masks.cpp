/*
 * Sizes and places the two bands that frame the UI, reports touches on them, and makes a
 * touch-blocking sheet that sits one depth below a given view. The bands' listeners record presses
 * and drags, and the touch query checks that record against what is under the pointer now.
 */
#include "framework/popup/masks.h"

#include "engine/input/input.h"
#include "engine/scene/screen.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {

bool CommonMarginMask::Init() {
    GetObject().SetName(kObjectName);
    SetLayerAllChildren(LayerKind::kSystemUI);
    SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    SetSortingOrderAllChildren(999);

    // Half of the height left over by 9:16 content. With 2340 as the larger height and a width of
    // 1080, the content takes 1920 and each band gets 210. `PlaceBand` reads this, so it must be
    // set first.
    _maskHeight = (std::max(UiRoot::kHeight, Screen::Height()) - Screen::Width() / kContentAspect) / 2;
    _top = PlaceBand("Top", 1);
    _bottom = PlaceBand("Bottom", -1);
    return true;
}

Ref<CommonMarginMask::Mask> CommonMarginMask::PlaceBand(const char* name, float direction) {
    const SceneObject band = GetChildren(name);
    band.GetComponent<Widget>()->SetSize({UiRoot::kWidth, std::trunc(_maskHeight)});
    // Half the UI's height plus half a band's puts a centred band's inner edge on the UI's edge.
    band.SetLocalPositionY(direction * (UIRootManager::CalculateHeight() + _maskHeight) / 2);
    return band.AddComponent<Mask>();
}

bool CommonMarginMask::IsTouch() const {
    // A drag that ends on a band never tells the band so.
    const auto isOn = [](const Mask* band) {
        return band && band->isTouch && UiEvents::Pick(Input::PointerPosition()) == &band->GetObject();
    };
    return isOn(_top) || isOn(_bottom);
}

Ref<UITouchMask> UITouchMask::Create(const WidgetBase* coverUI) {
    const auto mask = WidgetManager::CreateTemplate<UITouchMask>("UI/Common/UITouchMask");
    mask->SetDepthBehind(coverUI);
    return mask;
}

void UITouchMask::SetDepthBehind(const WidgetBase* coverUI) {
    // Without a view the mask keeps its template's depth.
    if (coverUI) SetDepth(coverUI->GetDepth() - 1);
}

void UITouchMask::SetDepth(int depth) { GetComponent<Panel>()->SetDepth(depth); }

VELTRUNE_COMPONENT(CommonMarginMask);
VELTRUNE_COMPONENT(UITouchMask);

}  // namespace veltrune
