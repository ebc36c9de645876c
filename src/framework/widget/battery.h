#pragma once

#include <optional>

#include "framework/widget/widget_base.h"

namespace veltrune {

/// The battery gauge. A machine without a battery shows a full one.
class Battery : public WidgetBase {
public:
    static Ref<Battery> Create();

    /// Redraws what has changed. The level is in percent.
    void UpdateBatteryUI(int batteryLevel, bool isCharging);

    void OnEnable() override { StartRoutine(UpdateBatteryStatus()); }

private:
    Routine UpdateBatteryStatus();

    std::optional<int> _batteryKeep;
};

}  // namespace veltrune
