#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "data/master/dated_row.h"
#include "shared/php_define.h"

namespace veltrune {

/// The bonuses that came with a pack purchase.
struct GachaBenefitsContainer {
    std::vector<uint32_t> cardIds;     ///< The drawn cards that count as bonuses.
    std::vector<std::string> sources;  ///< One reward text for each bonus.
};

struct GachaMasterValueBase : DatedRowFields {
    uint32_t _gachaId = Column("gacha_id");
    uint32_t _sortId = Column("sort_id");
    std::string _name = Column("name");
    std::string _ssName = Column("ss_name");  ///< The poster animation.
    uint32_t _realMoney = Column("real_money");
    uint32_t _gameMoney = Column("game_money");
    uint32_t _ticket = Column("ticket");  ///< The item that opens the pack, or 0.
    std::string _rareRate = Column("rare_rate");
    std::string _rareConfirmRate = Column("rare_confirm_rate");
    std::string _specialRate = Column("special_rate");
    uint32_t _highestRareCnt = Column("highest_rare_cnt");  ///< Packs until a rainbow is certain; 0 hides the counter.
    uint32_t _lotteryCnt = Column("lottery_cnt");
    bool _isSp = Column("is_sp");
};

/// A card pack.
struct GachaMasterValue : DataRow<GachaMasterValue, GachaMasterValueBase> {
    /// The reply to a purchase. Reading it merges the changed rows into the user tables.
    class ConfResponse {
    public:
        ConfResponse(const Json& reply, CardBoxBuyKind kind, uint32_t ticket);

        /// The reply was complete; true for a refusal too.
        bool IsSuccess() const { return _isSuccess; }
        /// The server refused, and nothing was drawn.
        bool IsLimitOver() const { return _limitOver; }
        /// One list for each box.
        const std::vector<std::vector<uint32_t>>& CardIdList() const { return _cardIdList; }
        const std::vector<uint32_t>& NewCardIds() const { return _newCardIds; }
        const std::optional<GachaBenefitsContainer>& BenefitsContainer() const { return _benefitsContainer; }
        /// The rewards that did not fit under the holding limits; null when all did.
        const Json& ItemExceed() const { return _itemExceed; }

    private:
        bool _isSuccess = false;
        bool _limitOver = false;
        std::vector<std::vector<uint32_t>> _cardIdList;
        std::vector<uint32_t> _newCardIds;
        std::optional<GachaBenefitsContainer> _benefitsContainer;
        Json _itemExceed;
    };

    /// Returns whether the reply was used.
    using ConfRequestCallback = std::function<bool(uint32_t gachaId, const ConfResponse& response)>;

    /// Buys `buyNum` boxes, under a campaign or with `campaignId` 0.
    void ConfRequest(CardBoxBuyKind kind, uint32_t buyNum, uint32_t campaignId, ConfRequestCallback callback) const;
};

class GachaMaster : public BaseDataTable2<GachaMaster, GachaMasterValue, "gacha_master", "gacha_id"> {
public:
    std::vector<uint32_t> GetOnSaleGachaIds(bool isSp) const;
    /// The pack that this item is the ticket of, or null.
    RowPtr GetValueFromItem(uint32_t itemId) const;
    static std::weak_ordering CompareItem(const GachaMasterValue& x, const GachaMasterValue& y);
};

struct GachaCampaignMasterValueBase : DatedRowFields {
    uint32_t _gachaCampaignId = Column("gacha_campaign_id");
    GachaCampaignKind _kind = Column("kind");
    std::string _name = Column("name");
    std::string _gachaIds = Column("gacha_ids");  ///< Joined by ",".
    uint32_t _buyLimit = Column("buy_limit");
    uint32_t _price = Column("price");
    uint32_t _priority = Column("priority");  ///< The highest wins; 0 never does.
    uint32_t _resetTime = Column("reset_time");
};

struct GachaCampaignMasterValue : DataRow<GachaCampaignMasterValue, GachaCampaignMasterValueBase> {};

class GachaCampaignMaster : public BaseDataTable2<GachaCampaignMaster, GachaCampaignMasterValue,
                                                  "gacha_campaign_master", "gacha_campaign_id"> {
public:
    /// The price campaign that the player can use for the pack now; an empty row, of id 0, when there is none.
    RowPtr GetGachaCampaignData(uint32_t gachaId) const;
};

struct GachaBenefitsScheduleMasterValueBase : RowFields {
    uint32_t _gachaId = Column("gacha_id");
    uint32_t _gachaBenefitsId = Column("gacha_benefits_id");
    DateTime _beganOn = Column("began_on");
    DateTime _endedOn = Column("ended_on");
    std::string _ssName = Column("ss_name");
};

/// A period in which a pack gives bonuses.
struct GachaBenefitsScheduleMasterValue
    : DataRow<GachaBenefitsScheduleMasterValue, GachaBenefitsScheduleMasterValueBase> {};

class GachaBenefitsScheduleMaster
    : public BaseDataTable3<GachaBenefitsScheduleMaster, GachaBenefitsScheduleMasterValue,
                            "gacha_benefits_schedule_master", "gacha_id", "gacha_benefits_id"> {
public:
    /// The poster of the pack's running bonus period; empty when none runs.
    std::string FindPosterAssetName(uint32_t gachaId) const;
};

}  // namespace veltrune
