#pragma once

#include <string>

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Asks before one copy of a card is traded against ether, and stays locked until the server has answered.
class CardTradePopup : public PopupBase {
public:
    void Close() override;

protected:
    void Setup(uint32_t cardId, const std::string& consentButton, const std::string& amount);
    virtual void SendRequest() = 0;
    void OnTraded();

    uint32_t _cardId = 0;
    /// After a trade it runs in place of the close-end action.
    Action _tradedCallback;

private:
    bool _connected = false;
};

class CardCreatePopup : public CardTradePopup {
public:
    static Ref<CardCreatePopup> Create(uint32_t cardId);
    void SetCardCreateCallback(Action callback) { _tradedCallback = std::move(callback); }
    /// The reply, already merged.
    bool CardCreate(uint32_t cardId);

private:
    void SendRequest() override;
};

class CardSellPopup : public CardTradePopup {
public:
    static Ref<CardSellPopup> Create(uint32_t cardId);
    void SetCardSellCallback(Action callback) { _tradedCallback = std::move(callback); }
    /// The reply, already merged.
    bool CardSell(uint32_t cardId);

private:
    void SendRequest() override;
};

}  // namespace veltrune
