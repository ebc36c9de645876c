#pragma once

#include <cstdint>
#include <string>

#include "framework/popup/popup_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// Shows a deck's code, which the player can copy to share the deck. It opens itself.
class DeckCodePopup : public PopupBase {
public:
    static Ref<DeckCodePopup> Create(const std::string& code);

private:
    void Setup(const std::string& code);

    std::string _code;
};

/// Says that the code is on the clipboard. The caller opens it.
class DeckCodeCopiedPopup : public PopupBase {
public:
    static Ref<DeckCodeCopiedPopup> Create(const std::string& deckCode);
};

/// Takes a code that someone shared, and asks the server for a deck made from it. It opens itself.
class DeckCodeInputPopup : public PopupBase {
public:
    static Ref<DeckCodeInputPopup> Create();

protected:
    bool Init() override;

private:
    void Send();
    void ShowEmpty();

    bool _connectFlg = false;
};

/// The deck of the code exists now; the only way on is the editor. It opens itself.
class DeckCodeInputEndPopup : public PopupBase {
public:
    static Ref<DeckCodeInputEndPopup> Create(CardClass cls, uint32_t deckUid);

private:
    void Setup(CardClass cls, uint32_t deckUid);
    void CallbackOnClose() const;

    CardClass _class = CardClass::kSev;
    uint32_t _deckUid = 0;
};

/// The code leads to no deck, or is out of date. It opens itself.
class DeckCodeEmptyPopup : public PopupBase {
public:
    static Ref<DeckCodeEmptyPopup> Create();

protected:
    bool Init() override;
};

}  // namespace veltrune
