#pragma once

#include <cstdint>
#include <string>

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Asks whether a deck is to go, and has the server delete it. It opens itself.
class DeckDeletePopup : public PopupBase {
public:
    static Ref<DeckDeletePopup> Create(uint32_t deckUid);

    /// Runs when the report of the deletion has closed.
    void SetDeleteCallback(Action callback) { _deleteCallback = std::move(callback); }

private:
    void Setup(uint32_t deckUid);
    void DeleteDeckRequest();

    uint32_t _deckUid = 0;
    /// Kept from the start: the deck's row goes with the deletion.
    std::string _deckName;
    Action _deleteCallback;
    bool _isSent = false;
};

/// Reports the deleted deck by name. It opens itself.
class DeckDeleteEndPopup : public PopupBase {
public:
    static Ref<DeckDeleteEndPopup> Create(const std::string& deckName);

    void SetDeleteEndCallback(Action callback) { _deleteEndCallback = std::move(callback); }

private:
    void Setup(const std::string& deckName);

    std::string _deckName;
    Action _deleteEndCallback;
};

}  // namespace veltrune
