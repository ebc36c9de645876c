/*
 * Lets a popup carry the next step of a dialogue as its close-end action, and opens plain messages
 * in the same way.
 */
#include "scenes/startup/chained_popup.h"

#include "engine/ui/input_field.h"

namespace veltrune {

void ChainedPopup::CloseThen(Action next) {
    // Set before Close, so that the action is in place whenever the close ends.
    SetCloseEndCallback(std::move(next));
    Close();
}

const std::string& ChainedPopup::InputAt(std::string_view path) const { return GetChildren<InputField>(path)->Value(); }

Ref<CommonPopup> OpenMessagePopup(const std::string& text, Action onClosed) {
    const Ref<CommonPopup> popup = CommonPopup::Create(text);
    popup->SetCloseEndCallback(std::move(onClosed));
    popup->Open();
    return popup;
}

}  // namespace veltrune
