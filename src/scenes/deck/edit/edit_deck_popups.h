#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

/// A notice of the deck editor with a single button, which closes it.
class EditDeckNoticePopup : public PopupBase {
protected:
    bool Init() override;
};

/// The deck was made from a template deck.
class EditDeckAutoCreatePopup : public EditDeckNoticePopup {
public:
    static Ref<EditDeckAutoCreatePopup> Create();
};

/// The deck was copied from another of the player's decks.
class EditDeckCopyCreatePopup : public EditDeckNoticePopup {
public:
    static Ref<EditDeckCopyCreatePopup> Create();
};

/// The deck was made from a deck code.
class EditDeckCodeCreatePopup : public EditDeckNoticePopup {
public:
    static Ref<EditDeckCodeCreatePopup> Create();
};

/// A deck that was made for the player holds copies that the player lacks.
class EditDeckNotPossCreatePopup : public EditDeckNoticePopup {
public:
    static Ref<EditDeckNotPossCreatePopup> Create(int notPossNum);
    void Init(int notPossNum);
};

/// The deck is full.
class EditDeckCardOverPopup : public EditDeckNoticePopup {
public:
    static Ref<EditDeckCardOverPopup> Create();

protected:
    bool Init() override;
};

/// A question with a consent and a cancel button; the consent closes it and then runs its action.
class EditDeckQuestionPopup : public PopupBase {
public:
    void SetConsentButtonCallback(Action action) { _consentButtonCallback = std::move(action); }

protected:
    /// The cancel button closes the popup, and then runs `cancelAction` if there is one.
    void BindButtons(Action cancelAction = nullptr);

    Action _consentButtonCallback;
};

/// Asks whether to save a deck that does not hold a battle deck's number of cards.
class EditDeckNumCheckPopup : public EditDeckQuestionPopup {
public:
    static Ref<EditDeckNumCheckPopup> Create(unsigned deckCardNum);
    void Init(unsigned deckCardNum);

private:
    unsigned _deckCardNum = 0;
};

/// Asks whether to save a deck that holds copies the player lacks.
class EditDeckNotPossPopup : public EditDeckQuestionPopup {
public:
    static Ref<EditDeckNotPossPopup> Create(int notPossNum);
    void Init(int notPossNum);

private:
    int _notPossNum = 0;
};

/// Asks whether to save the changes before leaving the editor; declining leaves for the deck book.
class EditDeckEditCheckPopup : public EditDeckQuestionPopup {
public:
    static Ref<EditDeckEditCheckPopup> Create();
    void SetConsentButtonEnabled(bool enabled) const;

protected:
    bool Init() override;
};

/// The deck is saved. Its button, the mask and the back key all lead to the deck book.
class EditDeckSavePopup : public PopupBase {
public:
    static Ref<EditDeckSavePopup> Create();
    void ConsentButtonCallback();

protected:
    bool Init() override;
    void CallbackOnClickMask() override { ConsentButtonCallback(); }
};

}  // namespace veltrune
