#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/widget/widget_base.h"

namespace veltrune {

/// A dropdown for the developer scenes: its caption shows the chosen option, and a tap opens the list of options.
/// Children: "Caption" (a button with a label) and "Options/List/ScrollView", where the option buttons go.
class DebugDropdown : public WidgetBase {
public:
    static constexpr char kItemTemplate[] = "UI/Debug/DropdownItem";

    void OnCreate() override;

    void AddOptions(const std::vector<std::string>& options);
    const std::vector<std::string>& Options() const { return _options; }
    int Value() const { return _value; }
    /// Shows the option and tells the listener, as a tap on it would.
    void SetValue(int value);
    void SetOnValueChanged(std::function<void(int)> callback) { _onValueChanged = std::move(callback); }
    bool IsOpen() const;

private:
    void SetOpen(bool open);
    void AddItem(int index);

    std::vector<std::string> _options;
    int _value = 0;
    std::function<void(int)> _onValueChanged;
};

}  // namespace veltrune
