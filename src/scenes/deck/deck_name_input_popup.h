#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/popup/popup_base.h"
#include "shared/php_define.h"

namespace veltrune {

class InputField;

/// Asks for a deck's name and has the server judge it. A saved deck keeps the name on the server; for a deck that is
/// not saved yet (slot 0) the name is only judged and handed back.
class DeckNameInputPopup : public PopupBase {
public:
    using DeckNameUpdateCallback = std::function<void(const std::string&)>;

    /// Not open yet: the caller sets the update callback, then opens it.
    static Ref<DeckNameInputPopup> Create(uint32_t deckUid, const std::string& deckName);

    bool Init(uint32_t deckUid, const std::string& deckName);
    void SetDeckNameUpdateCallback(DeckNameUpdateCallback callback) { _deckNameUpdateCallback = std::move(callback); }

    void DeckNameInput();
    void DeckNameUpdateSuccessCallback();
    void DeckNameErrorCallback(WordFlg wordFlg);

private:
    void Consent();

    uint32_t _deckUid = 0;
    /// The name as it was when the popup opened.
    std::string _originDeckName;
    std::string _inputDeckName;
    DeckNameUpdateCallback _deckNameUpdateCallback;
    Ref<InputField> _inputField;
    bool _isSending = false;
};

/// Tells that the name has been changed.
class DeckNameInputEndPopup : public PopupBase {
public:
    /// Opens when it starts.
    static Ref<DeckNameInputEndPopup> Create();

protected:
    bool Init() override;
};

}  // namespace veltrune
