#pragma once

#include "engine/ui/ui_events.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

/// The bands above and below the UI on a tall screen.
class CommonMarginMask : public WidgetBase {
public:
    static constexpr char kObjectName[] = "CommonMarginMask";
    /// The shape of what lies between the bands: 9 by 16.
    static constexpr float kContentAspect = 0.5625f;

    /// Whether the pointer is down on a band.
    bool IsTouch() const;
    float MaskHeight() const { return _maskHeight; }

protected:
    bool Init() override;

private:
    struct Mask : BehaviourBase, UiEventListener {
        void OnPress(bool isDown) override { isTouch = isDown; }
        void OnDragOver() override { isTouch = true; }
        void OnDragOut() override { isTouch = false; }
        bool isTouch = false;
    };

    Ref<Mask> PlaceBand(const char* name, float direction);

    float _maskHeight = 0;
    Ref<Mask> _top;
    Ref<Mask> _bottom;
};

/// An invisible sheet that keeps touches from whatever is behind a view.
class UITouchMask : public WidgetBase {
public:
    /// Just behind `coverUI`, if one is given.
    static Ref<UITouchMask> Create(const WidgetBase* coverUI);

    void SetDepthBehind(const WidgetBase* coverUI);
    /// Sets the depth, where other views add to it.
    void SetDepth(int depth) override;
};

}  // namespace veltrune
