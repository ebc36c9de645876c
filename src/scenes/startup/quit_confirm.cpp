/*
 * Builds the quit popup, whose button quits at once while closing it only leads to `onClosed`, and
 * a component that polls the back key and quits without asking.
 */
#include "scenes/startup/quit_confirm.h"

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "framework/framework.h"

namespace veltrune {

Ref<CommonButtonPopup> QuitConfirmPopupBuilder::Build(Action onClosed) {
    const auto popup = CommonButtonPopup::Create("アプリケーションを終了します\n宜しいですか？", "終了");
    popup->SetPopupButtonCallback(Runtime::Quit);
    popup->SetCloseEndCallback(std::move(onClosed));
    return popup;
}

void QuitOnEscapeOrBack::OnUpdate() {
    if (Input::IsBackKeyPressed()) Runtime::Quit();
}

VELTRUNE_COMPONENT(QuitOnEscapeOrBack);

}  // namespace veltrune
