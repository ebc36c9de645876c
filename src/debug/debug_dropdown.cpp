/*
 * Turns a caption button and a list of item buttons into a dropdown. Each added option gets a
 * button whose tap closes the list and goes through the same setter that other code calls; the
 * setter checks the index, rewrites the caption and then tells the listener. An option's position
 * in the stored list is its value, so new options go to the end.
 */
#include "debug/debug_dropdown.h"

#include "framework/widget/button_motion.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {

void DebugDropdown::OnCreate() {
    SetButtonMotionAndCallback("Caption", Bind([this] { SetOpen(!IsOpen()); }));
    SetOpen(false);
}

void DebugDropdown::AddOptions(const std::vector<std::string>& options) {
    for (const std::string& option : options) {
        _options.push_back(option);
        // The option is stored first, because AddItem reads its label back from the list by this
        // index.
        AddItem(static_cast<int>(_options.size()) - 1);
    }
    // The sizes agree only if the list was empty before this call, so the first batch sets the
    // caption and later ones leave it alone. The listener is not told.
    if (_options.size() == options.size()) ReplaceTextString("Caption/Label", _options.empty() ? "" : _options[0]);
}

void DebugDropdown::AddItem(int index) {
    const SceneObject item = WidgetManager::CreateTemplate(kItemTemplate, GetChildren("Options/List/ScrollView"));
    if (!item) return;
    item->SetName("Option" + std::to_string(index));
    ReplaceTextString(item.GetChildren("Label"),
                      _options[static_cast<size_t>(index)].empty() ? "（なし）" : _options[static_cast<size_t>(index)]);
    SetButtonMotionAndCallback(item, Bind([this, index] {
                                   // Closed before the value is set, so the listener already finds
                                   // the list shut.
                                   SetOpen(false);
                                   SetValue(index);
                               }));
}

void DebugDropdown::SetValue(int value) {
    // An index out of range changes nothing and tells nobody, while choosing the current value
    // again does call the listener.
    if (value < 0 || value >= static_cast<int>(_options.size())) return;
    _value = value;
    const std::string& text = _options[static_cast<size_t>(value)];
    ReplaceTextString("Caption/Label", text.empty() ? "（なし）" : text);
    // A copy, since the listener may replace itself.
    if (const std::function<void(int)> callback = _onValueChanged) callback(value);
}

bool DebugDropdown::IsOpen() const {
    const SceneObject options = FindChild("Options");
    return options && options->IsActiveSelf();
}

void DebugDropdown::SetOpen(bool open) {
    if (const SceneObject options = FindChild("Options")) options.SetActive(open);
}

VELTRUNE_COMPONENT(DebugDropdown);

}  // namespace veltrune
