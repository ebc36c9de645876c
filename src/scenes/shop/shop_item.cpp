/*
 * Gives sleeves, mats and leader skins one common form, read from three shop tables, so that shop
 * pages can price and show them alike. Find builds a CosmeticItem from a row; its price, pictures
 * and contents are then worked out from it, with ownership looked up at the time of the call. The
 * free functions below read id lists and server replies, and keep the stored balance and the home
 * display in step after a payment.
 */
#include "scenes/shop/shop_item.h"

#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "data/user/user_data.h"
#include "data/user/user_goods.h"
#include "framework/framework.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/home/home_scene_manager.h"

namespace veltrune {

namespace {

using enum RewardCategory;

// Fills the fields that the three tables share. Whether it is a set and how many previews it has
// are taken from the real ids, before an empty list gets its placeholder 0. That placeholder keeps
// ids.front() valid in LargeTexture.
template <class Row>
CosmeticItem ItemOf(RewardCategory category, const Row& row, std::vector<uint32_t> ids) {
    const bool isSet = ids.size() > 1;
    const int previews = static_cast<int>(ids.size());
    if (ids.empty()) ids.push_back(0);
    return {category,       row._itemId,    row._name,      row._detail, row._setTexturePath,
            row._realMoney, row._gameMoney, std::move(ids), isSet,       previews};
}

template <class Table>
std::vector<uint32_t> OpenIds() {
    std::vector<uint32_t> ids;
    for (const auto& row : Table::Instance().GetOpenItems(true)) ids.push_back(row->_itemId);
    return ids;
}

// Adds to the counts already there, so a card given by several rows is summed.
void AddGifts(ItemList& list, const LeaderSkinShopMasterValue& row) {
    for (const auto& [id, count] : ParseCardCounts(row._cardIds)) list[kCard][id] += count;
    for (const uint32_t id : ParseIds(row._sleeveIds)) ++list[kSleeve][id];
}

}  // namespace

CosmeticItem CosmeticItem::Find(RewardCategory category, uint32_t itemId) {
    if (category == kSleeve) {
        const auto row = SleeveShopMaster::Instance().GetValueFromPrimaryKey(itemId);
        CosmeticItem item = ItemOf(category, *row, row->GetSleeveIds());
        // The table names its own preview pictures, so their number replaces the id count set by
        // ItemOf.
        item.previewCount = static_cast<int>(ParseIds(row->_previewId).size());
        return item;
    }
    if (category == kMat) {
        const auto row = MatShopMaster::Instance().GetValueFromPrimaryKey(itemId);
        CosmeticItem item = ItemOf(category, *row, row->GetMatIds());
        item.previewCount = static_cast<int>(ParseIds(row->_previewId).size());
        return item;
    }
    const auto row = LeaderSkinShopMaster::Instance().GetValueFromPrimaryKey(itemId);
    CosmeticItem item = ItemOf(category, *row, row->GetSkinIds());
    // For skins the row itself says whether it is a set. A set has one preview per member item, a
    // single skin has one.
    item.isSet = row->IsSetItem();
    item.previewCount = item.isSet ? static_cast<int>(ParseIds(row->_setItemIds).size()) : 1;
    return item;
}

std::vector<uint32_t> CosmeticItem::OpenItemIds(RewardCategory category) {
    if (category == kSleeve) return OpenIds<SleeveShopMaster>();
    return category == kMat ? OpenIds<MatShopMaster>() : OpenIds<LeaderSkinShopMaster>();
}

// Takes an equal share off the price of a set for each part already owned. A set of 3 at 1000 with
// 2 owned costs 1000 - 2 * 333 = 334; the division rounds down, so the remainder stays in the
// price. Single items, and sets owned in full, keep the whole price.
uint32_t CosmeticItem::SetPrice(uint32_t price, int buyCount, int sellCount) {
    return sellCount >= 2 && buyCount < sellCount ? price - buyCount * (price / sellCount) : price;
}

uint32_t CosmeticItem::Price(BuyKind kind) const {
    const auto owned = std::ranges::count_if(ids, [this](uint32_t id) { return OwnsCosmetic(category, id); });
    return SetPrice(kind == BuyKind::kReal ? realMoney : gameMoney, static_cast<int>(owned),
                    static_cast<int>(ids.size()));
}

std::string CosmeticItem::SetTexture(std::string_view picture) const {
    return fmt::format("Image/Shop/{}/{}/{}", CosmeticWord(category), setTexturePath, picture);
}

std::string CosmeticItem::LargeTexture() const {
    return isSet ? SetTexture("Poster") : CosmeticTexture(category, ids.front());
}

// Sleeves and mats list their own ids. A skin set is put together from its members' shop rows:
// each adds its skin and its gifts, and the set's own gifts come last.
ItemList CosmeticItem::Contents() const {
    ItemList list;
    if (category != kSkin) {
        for (const uint32_t id : ids) ++list[category][id];
        return list;
    }
    const auto& shop = LeaderSkinShopMaster::Instance();
    const auto row = shop.GetValueFromPrimaryKey(itemId);
    // These are shop item ids, not skin ids, so each needs a second lookup to reach its _skinId.
    for (const uint32_t memberId : ParseIds(row->_setItemIds)) {
        const auto member = shop.GetValueFromPrimaryKey(memberId);
        ++list[kSkin][member->_skinId];
        AddGifts(list, *member);
    }
    AddGifts(list, *row);
    return list;
}

std::string CosmeticWord(RewardCategory category) {
    if (category == kSleeve) return "Sleeve";
    return category == kMat ? "Mat" : "LeaderSkin";
}

std::string CosmeticTexture(RewardCategory category, uint32_t id) {
    return category == kSleeve ? SleeveMaster::GetUITextureName(id) : MatMaster::GetBattleTexturePath(id);
}

bool OwnsCosmetic(RewardCategory category, uint32_t id) {
    if (category == kSleeve) return UserSleeve::Instance().ContainsFromPrimaryKey(id);
    if (category == kMat) return UserMat::Instance().ContainsFromPrimaryKey(id);
    return UserLeaderSkin::Instance().ContainsFromPrimaryKey(id);
}

// Reads ids separated by colons. Empty pieces are skipped, so "3::5" gives 3 and 5, and an empty
// text gives an empty list.
std::vector<uint32_t> ParseIds(std::string_view text) {
    std::vector<uint32_t> ids;
    for (const std::string& piece : Split(text, ':')) {
        if (!piece.empty()) ids.push_back(Parse<uint32_t>(piece));
    }
    return ids;
}

// Reads entries of the form id:count, separated by commas. "12:3,40" gives three of 12 and one of
// 40, as a missing count means one. Repeated ids are summed, and id 0 is dropped.
ItemCounts ParseCardCounts(std::string_view text) {
    ItemCounts counts;
    for (const std::string& entry : Split(text, ',')) {
        const std::vector<uint32_t> pair = ParseIds(entry);
        if (!pair.empty() && pair[0] != 0) counts[pair[0]] += pair.size() > 1 ? static_cast<int>(pair[1]) : 1;
    }
    return counts;
}

// The number may arrive as 500 or as "500"; both are accepted.
int ReplyNumber(const Json& value) { return value.is_string() ? Parse(value.get<std::string>()) : value.get<int>(); }

int Balance(BuyKind kind) {
    const UserData& user = UserData::Instance();
    return kind == BuyKind::kReal ? user.GetRealMoneyPoint() : user.GetGameMoneyPoint();
}

// The balance is overwritten with the server's figure, not reduced by the price here, so it cannot
// drift from the server's. A kind other than these two leaves both balances alone and does not
// read after_money. The home display is refreshed only if there is a home scene.
void ApplyPayment(BuyKind kind, const Json& reply) {
    if (kind == BuyKind::kGame) UserData::Instance().SetGameMoneyPoint(ReplyNumber(reply.at("after_money")));
    if (kind == BuyKind::kReal) UserData::Instance().SetRealMoneyPoint(ReplyNumber(reply.at("after_money")));
    if (const auto home = HomeSceneManager::Current()) home->UpdateMainUI();
}

// Fills the price, currency name and balance into a message. The balance is read at the call, so a
// text made before ApplyPayment shows the amount before the purchase.
std::string FillMoneyText(std::string_view text, BuyKind kind, std::string_view price) {
    const std::string currency = RewardUtils::GetRewardName(kind == BuyKind::kReal ? kRealPoint : kGameMoney, 0);
    const std::string priced = ReplaceAll(ReplaceAll(text, "<##PRICE##>", price), "<##MONEY_BUF##>", currency);
    return ReplaceAll(priced, "<##OWN_MONEY##>", Grouped(Balance(kind)));
}

}  // namespace veltrune
