#pragma once

#include <array>
#include <string>

#include "framework/widget/widget_base.h"
#include "scenes/deck/book/deck_main_scene_layout_interface.h"

namespace veltrune {

/// The deck book's page of the ways to a new deck: by hand, from a template, from a code, or as a copy.
class CreateNewDeckMenuUI : public WidgetBase, public DeckMainSceneLayoutInterface {
public:
    void Setup();
    void SetReturnButtonCallback(Action callback);

    void PageOpen(PageAnimationKind kind) override;
    void PageClose(PageAnimationKind kind, Action callback) override;
    bool IsOpened() const override { return _isOpened; }

private:
    void AnimationButtons(bool openFlg, PageAnimationKind kind, Action onFinish);

    /// The deck book's way back, which the back key takes too.
    Action _callback;
    std::array<std::string, 5> _buttonList{"CreateNewButton", "AutoCreateButton", "CodeInputButton", "CopyButton",
                                           "CancelButton"};
    bool _isOpened = false;
};

}  // namespace veltrune
