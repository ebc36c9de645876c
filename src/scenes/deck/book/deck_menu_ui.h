#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/widget/widget_base.h"
#include "scenes/deck/book/deck_main_scene_layout_interface.h"

namespace veltrune {

/// The menu of one deck: what it is, and what can be done with it.
class DeckMenuUI : public WidgetBase, public DeckMainSceneLayoutInterface {
public:
    void Setup();
    void PageOpen(PageAnimationKind kind) override;
    void PageClose(PageAnimationKind kind, Action callback) override;
    bool IsOpened() const override { return _isOpened; }

    void SetReturnButtonCallback(Action callback);
    void SetCheckButtonCallback(std::function<void(uint32_t deckUid)> callback);
    void SetDeleteButtonCallback(Action callback) { _deleteCallback = std::move(callback); }
    /// Shows the deck, which must exist.
    void SetDeckUid(uint32_t deckUid);
    void UIAnimation(bool openFlg, Action onFinish);
    void SetActiveReturnButton(bool flg) const { GetChildren("FrontPanel/ReturnButton").SetActive(flg); }
    void CreateCodeCallback(const std::string& code);

private:
    /// Runs the action only while the deck shown is still there. A deleted deck's menu stays on screen, and takes
    /// touches, until its page has closed.
    Action OnDeck(Action action);
    void ShowCards() const;
    void ShowClass() const;

    /// The way back, which the back key takes too.
    Action _callback;
    std::array<std::string, 6> _buttonList{
        "FrontPanel/Buttons/EditButton",         "FrontPanel/Buttons/CheckButton",
        "FrontPanel/Buttons/SleeveSelectButton", "FrontPanel/Buttons/MatSelectButton",
        "FrontPanel/Buttons/DeleteButton",       "FrontPanel/Buttons/CancelButton"};
    std::array<std::string, 3> _fadeObjectList{"FrontPanel/DeckNameBase", "FrontPanel/DeckInfoBase",
                                               "Leader/LeaderSkinSprite"};
    bool _isOpened = false;
    uint32_t _deckUid = 0;
    std::array<float, 6> _buttonPosXList{};
    Action _deleteCallback;
};

}  // namespace veltrune
