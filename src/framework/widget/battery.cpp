/*
 * Polls the device in an endless routine that OnEnable starts, and passes each reading to
 * UpdateBatteryUI, which redraws the number and bar only when the level differs from the last one
 * drawn.
 */
#include "framework/widget/battery.h"

#include "engine/platform/device.h"
#include "engine/scene/template_registry.h"
#include "framework/color_utils.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

constexpr int kBatteryHigh = 79;
constexpr int kBatteryMiddle = 29;
constexpr int kBatteryCaution = 5;
constexpr float kUpdateInterval = 3;

}  // namespace

Ref<Battery> Battery::Create() { return WidgetManager::CreateTemplate<Battery>("UI/Battery/Battery"); }

Routine Battery::UpdateBatteryStatus() {
    for (;;) {
        const Device::Battery status = Device::GetBattery().value_or(Device::Battery{});
        // The level is a fraction, so 0.8 becomes 80.
        UpdateBatteryUI(static_cast<int>(std::lround(status.level * 100)), status.isCharging);
        co_await Seconds(kUpdateInterval);
    }
}

void Battery::UpdateBatteryUI(int batteryLevel, bool isCharging) {
    // This comes before the early return, since charging can start or stop while the level stays
    // the same.
    GetChildren("BatteryBase/BatteryCharge").SetActive(isCharging);
    // _batteryKeep starts empty, so the first reading is drawn even if it is 0.
    if (std::exchange(_batteryKeep, batteryLevel) == batteryLevel) return;

    const bool isCritical = batteryLevel <= kBatteryCaution;
    ReplaceTextString("Num", fmt::format("{0}%", batteryLevel));
    ReplaceTextColor("Num", ColorUtils::MakeColorFromColorCode(isCritical ? "ff0000" : "fff4cc"));

    const SceneObject bar = GetChildren("BatteryBase/BatteryNum");
    bar.SetActive(!isCritical);
    // The limits are exclusive: 80 gives Battery3, 79 Battery2 and 29 Battery1.
    ReplaceSprite(bar, batteryLevel > kBatteryHigh     ? "Battery3"
                       : batteryLevel > kBatteryMiddle ? "Battery2"
                                                       : "Battery1");
}

VELTRUNE_COMPONENT(Battery);

}  // namespace veltrune
