/*
 * Buys card packs and picks which packs, campaigns and posters to show. A purchase goes from
 * ConfRequest to the server; the reply becomes a ConfResponse, whose constructor writes the new
 * state into the shared user tables before the callback sees it. The choice of a campaign later
 * asks one of those tables, UserGachaCampaign, whether the player can still use it. Debug users
 * pass the period checks for packs and posters, but not for campaigns.
 */
#include "data/master/gacha_master.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "data/data_manager.h"
#include "data/time_utils.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "data/user/user_gacha.h"
#include "data/user/user_goods.h"
#include "engine/base/log.h"
#include "net/http_manager.h"
#include "net/track_event.h"

namespace veltrune {

namespace {

/// False when the reply does not carry the table.
bool Merge(const Json& reply, BaseData& table) {
    const Json& payload = Member(reply, table.GetDataName());
    if (payload.is_null()) return false;
    table.SetValue(payload);
    return true;
}

/// The server sends `false`, or nothing, for a ticket that is used up.
void MergeTickets(const Json& reply, uint32_t ticket) {
    UserItem& items = UserItem::Instance();
    // The value false is tested first so that it is not handed to SetValue as a table. Either form
    // of used up then removes the ticket's row, which would otherwise keep its old count.
    if (Member(reply, UserItem::kDataName) == false || !Merge(reply, items)) items.DelValue(ticket);
}

std::vector<uint32_t> ReadCardIds(const Json& ids) {
    std::vector<uint32_t> cardIds;
    for (const Json& id : ids) cardIds.push_back(Parse<uint32_t>(TextOf(id)));
    return cardIds;
}

/// Also merges the reply's rewards. The cards are paid for by now, so unreadable bonuses do not fail the purchase.
std::optional<GachaBenefitsContainer> ReceiveBenefits(const Json& reply) {
    try {
        // The value under benefits is text that itself holds JSON, hence the second parse. An
        // absent key or a value of another type throws and ends in the handler below.
        const Json record = Json::parse(reply.at("benefits").get<std::string>());
        GachaBenefitsContainer benefits{ReadCardIds(Member(record, "cardIds"))};
        for (const Json& source : Member(record, "sources")) benefits.sources.push_back(TextOf(source));
        // Bonuses whose rewards did not arrive are not shown as received.
        if (!DataManager::Instance().RewardFormatResponse(reply)) return std::nullopt;
        return benefits;
    } catch (const std::exception& error) {
        Log::Warning("The bonuses of a pack could not be read: {}", error.what());
        return std::nullopt;
    }
}

bool IsRunning(const GachaCampaignMasterValue& campaign) {
    // A start in 1970 means that the campaign has no period.
    return campaign._startDate.Year() <= 1970 || campaign.IsOnTime();
}

bool Covers(const GachaCampaignMasterValue& campaign, uint32_t gachaId) {
    // Whole pieces are compared: with the text 12,30 pack 12 matches, while packs 1 and 3 do not.
    return std::ranges::count(Split(campaign._gachaIds, StringSplit::kSecond), std::to_string(gachaId)) > 0;
}

}  // namespace

GachaMasterValue::ConfResponse::ConfResponse(const Json& reply, CardBoxBuyKind kind, uint32_t ticket) {
    // A refusal counts as a complete reply, so the callback still hears of it, but it leaves
    // before any user table is touched.
    if (reply.contains("limit_over")) {
        _isSuccess = _limitOver = true;
        return;
    }
    // Both tables must be in the reply; if either is absent, the response stays unsuccessful and
    // tickets, money and cards are not read.
    if (!Merge(reply, UserGacha::Instance()) || !Merge(reply, UserCard::Instance())) return;
    if (kind == CardBoxBuyKind::kTicket) MergeTickets(reply, ticket);
    Merge(reply, UserGachaCampaign::Instance());
    if (kind == CardBoxBuyKind::kReal) UserData::Instance().SetRealMoneyPoint(NumberAt(reply, "money"));
    if (kind == CardBoxBuyKind::kGame) UserData::Instance().SetGameMoneyPoint(NumberAt(reply, "money"));
    if (!HasMember(reply, "card_ids")) return;

    for (const Json& box : reply["card_ids"]) _cardIdList.push_back(ReadCardIds(box));
    _newCardIds = ReadCardIds(Member(reply, "new_card_ids"));
    _benefitsContainer = ReceiveBenefits(reply);
    _itemExceed = Member(reply, "reward_over");
    _isSuccess = true;
}

void GachaMasterValue::ConfRequest(CardBoxBuyKind kind, uint32_t buyNum, uint32_t campaignId,
                                   ConfRequestCallback callback) const {
    const Json parameters = {{"gacha_id", _gachaId}, {"buy_num", buyNum}, {"kind", kind}, {"campaign_id", campaignId}};
    // The handler may run after this method has returned, so it holds its own copy of the row
    // instead of a pointer to this one.
    const auto onReply = [pack = Clone(), kind, buyNum, callback](const Json& reply) {
        const ConfResponse response(reply, kind, pack->_ticket);
        if (!response.IsSuccess()) return false;
        // A refusal or a reply without boxes bought nothing.
        if (!response.IsLimitOver() && !response.CardIdList().empty()) {
            // Pack 12 is sent as shop_cardbox_id12, or as shop_spcardbox_id12 when _isSp is set.
            TrackEvent::TrackEventSend(
                fmt::format("{}_id{}", pack->_isSp ? "shop_spcardbox" : "shop_cardbox", pack->_gachaId), buyNum);
        }
        return callback(pack->_gachaId, response);
    };
    HttpManager::Instance().Post("/gacha/conf.php", parameters, onReply);
}

std::vector<uint32_t> GachaMaster::GetOnSaleGachaIds(bool isSp) const {
    RowList packs = FindAll([=](const GachaMasterValue& pack) { return pack._isSp == isSp && pack.IsOpenToPlayer(); });
    // The order has to be set here, while the rows are at hand, because the result carries bare
    // ids.
    std::ranges::stable_sort(packs, [](const RowPtr& x, const RowPtr& y) { return CompareItem(*x, *y) < 0; });
    std::vector<uint32_t> ids;
    for (const RowPtr& pack : packs) ids.push_back(pack->_gachaId);
    return ids;
}

GachaMaster::RowPtr GachaMaster::GetValueFromItem(uint32_t itemId) const {
    // Packs without a ticket store 0, so an itemId of 0 would match one of them.
    return FindFirst([=](const GachaMasterValue& pack) { return pack._ticket == itemId; });
}

std::weak_ordering GachaMaster::CompareItem(const GachaMasterValue& x, const GachaMasterValue& y) {
    // Lower sort ids come first, and equal ones go by the earlier start date: sort id 2 from May
    // precedes 2 from June, and both precede 3 from April.
    return std::tie(x._sortId, x._startDate) <=> std::tie(y._sortId, y._startDate);
}

GachaCampaignMaster::RowPtr GachaCampaignMaster::GetGachaCampaignData(uint32_t gachaId) const {
    // The empty row's priority of 0 is the bar for the first candidate, and starting from it means
    // the result is not null.
    RowPtr best = std::make_shared<GachaCampaignMasterValue>();
    for (const auto& [id, campaign] : _value) {
        // The comparison is strict, so on equal priorities the row met first stays. Of 5, 5 and 7
        // the last wins, unless the player can no longer use it; then the first 5 is kept.
        if (campaign->_priority <= best->_priority || !IsRunning(*campaign) || !Covers(*campaign, gachaId)) continue;
        if (UserGachaCampaign::Instance().GetUserCampaingPossible(id, gachaId, campaign->_buyLimit)) best = campaign;
    }
    // Without a campaign the row is an empty one, whose dates mean nothing.
    if (best->_gachaCampaignId == 0) {
        Log::Info("Pack {}: no campaign", gachaId);
    } else {
        Log::Info("Pack {}: campaign {}, {} to {}", gachaId, best->_gachaCampaignId, best->_startDate.ToString(),
                  best->_endDate.ToString());
    }
    return best;
}

std::string GachaBenefitsScheduleMaster::FindPosterAssetName(uint32_t gachaId) const {
    // Asks before fetching, since a pack without bonus periods has no group of rows under its id.
    if (!ContainsFromPrimaryKey(gachaId)) return "";
    for (const auto& [id, period] : GetValueFromPrimaryKey(gachaId)) {
        // For a debug user the first period met gives the poster, whatever its dates.
        if (IgnoresPeriods() || TimeUtils::IsOnTime(period->_beganOn, period->_endedOn)) return period->_ssName;
    }
    return "";
}

}  // namespace veltrune
