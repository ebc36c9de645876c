#pragma once

#include <functional>
#include <string>

#include "framework/popup/popup_base.h"
#include "shared/php_define.h"

namespace veltrune {

class InputField;

/// Takes a player's name, has it checked, and leads on to the confirmation. The caller opens it.
class PlayerNameInputPopup : public PopupBase {
public:
    enum class InputCategory { kNew, kChange };
    using ResultCallback = std::function<void(WordFlg)>;

    static Ref<PlayerNameInputPopup> Create(const std::string& playerName, InputCategory cate);
    /// `callback` learns why a name was refused, after the popup has closed.
    void SetOKButtonCallback(ResultCallback callback);
    /// For a name that was confirmed and saved.
    void SetCheckOKButtonCallback(Action callback) { _checkOKButtonCallback = std::move(callback); }
    /// Says why the popup asks again, in place of its plain request.
    void SayWhy(const std::string& why);

protected:
    void CallbackClose() override;

private:
    void Setup(const std::string& playerName, InputCategory cate);

    Ref<InputField> _inputField;
    InputCategory _nowCategory = InputCategory::kNew;
    Action _closeCallback;
    Action _checkOKButtonCallback;
};

/// Shows a name once more, and saves it. The caller opens it.
class PlayerNameCheckPopup : public PopupBase {
public:
    static Ref<PlayerNameCheckPopup> Create(const std::string& userName);
    /// Runs once the name is saved and the popup has closed.
    void SetOKButtonCallback(Action action);
    /// Runs once the popup has closed without saving.
    void SetCancelButtonCallback(Action action) { _closeCallback = std::move(action); }

protected:
    void CallbackClose() override;

private:
    std::string _userName;
    Action _closeCallback;
};

}  // namespace veltrune
