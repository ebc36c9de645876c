#pragma once

#include <cstdint>

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Closes the home guide; its close finishes the tutorial.
class TutorialEndPopup : public PopupBase {
public:
    /// `callback` runs once the popup has closed.
    static Ref<TutorialEndPopup> Create(Action callback);
};

/// The option popup of a tutorial battle: the two players, and a way to skip the lesson after a confirmation.
class TutorialBattleOptionPopup : public PopupBase {
public:
    enum class State { kOption = 0, kSkip = 1, kChange = 2 };

    static Ref<TutorialBattleOptionPopup> Create(int chapterNum, uint32_t playerSkinId, uint32_t enemySkinId);

    /// Runs once, however often the skip is confirmed.
    void SetSkipCallback(Action action) { _skipCallback = std::move(action); }
    void Close() override;
    void CallbackOptionSkip();
    void CallbackSkip(Action processEnd);
    State GetState() const { return _state; }

protected:
    std::string GetPopupPanelName() const override { return "Option"; }
    void CallbackClose() override;

private:
    using PopupBase::Init;
    void Init(int chapterNum, uint32_t playerSkinId, uint32_t enemySkinId);

    State _state = State::kOption;
    SceneObject _skipPopup;
    Action _skipCallback;
};

}  // namespace veltrune
