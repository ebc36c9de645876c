#pragma once

#include <functional>
#include "framework/popup/popup_base.h"
#include "shared/php_define.h"

namespace veltrune {

class NowLoading;

/// Asks how many packs of a box to buy, and shows the balance before and after. It opens itself.
class CardBoxBuyPopup : public PopupBase {
public:
    /// What pays.
    enum class Kind { kRealMoney, kGameMoney, kTicket };

    static Ref<CardBoxBuyPopup> Create(uint32_t gachaId, Kind kind, uint32_t campainId);
    /// How the server calls what pays.
    static CardBoxBuyKind ToBuyKind(Kind kind);
    /// The button takes one press, and the popup stays open.
    void SetBuyButtonCallback(std::function<void(uint32_t buyNum, uint32_t campaignId)> callback);

private:
    void Setup(uint32_t gachaId, Kind kind);
    /// Goes as near to `count` as the limit and the balance allow.
    void SetBuyNum(int64_t count);

    uint32_t _campaignId = 0;
    int64_t _balance = 0;
    int64_t _useMoney = 1;
    int64_t _buyNum = 1;
    int64_t _lotteryMax = 10;
};

/// The chances of a standard box. It opens itself.
class PercentagePopup : public PopupBase {
public:
    static Ref<PercentagePopup> Create(uint32_t gachaId);
};

/// The chances of a special box. The caller sets it up and opens it.
class SpPercentagePopup : public PopupBase {
public:
    static Ref<SpPercentagePopup> Create();
    void Setup(uint32_t gachaId);
    void OnDestroy() override;

private:
    void EndWait();

    RoutineHandle _loadingDelay;
    Ref<NowLoading> _nowLoading;
};

}  // namespace veltrune
