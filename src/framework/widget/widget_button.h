#pragma once

#include "engine/ui/button.h"
#include "framework/scene/click_process.h"

namespace veltrune {

/// A toolkit button whose click runs under the click lock.
class WidgetButton : public Button, public IClickProcess {
public:
    void SetClickCallback(MyClickProcess::Callback callback);

    bool RunClickProcess() override;
    void OnDisable() override;
    void OnDestroy() override { ClickProcessEnd(); }

private:
    void ClickProcessEnd();

    MyClickProcess::Callback _clickCallback;
};

}  // namespace veltrune
