#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace veltrune {

/// Scales its object so that everything under it is laid out in UI units: 1440 × 1920, origin at the centre, y up.
/// An orthographic camera of size 1 shows exactly that height.
class UiRoot final : public Component {
public:
    static constexpr int kWidth = 1440;
    static constexpr int kHeight = 1920;
    static constexpr float kUnitsPerWorldUnit = kHeight / 2.0f;

    /// Null when there is none.
    static Ref<UiRoot> Current();
    /// Between screen pixels and UI units, as the UI camera sees them.
    static Vec2 ScreenToUi(Vec2 screen);
    static Vec2 UiToScreen(Vec2 point);

    int ActiveHeight() const { return kHeight; }

    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace veltrune
