/*
 * Decides which shop items are offered, in what order, and which cosmetics an item contains. What
 * is on sale comes from the tables, but ownership comes from the player's own goods, so results
 * can change after a purchase. The sleeve, mat and skin shops supply only the steps that
 * CosmeticShopTable calls, while the deck shop has its own listing, which keeps sold-out items.
 */
#include "data/master/shop_masters.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "data/master/cosmetic_masters.h"
#include "data/master/gacha_master.h"
#include "data/user/user_goods.h"
#include "framework/game_utils.h"

namespace veltrune {

bool DeckShopMaster::IsShopOpen() const { return FindFirst(&DeckShopMasterValue::IsOpenToPlayer) != nullptr; }

DeckShopMaster::RowList DeckShopMaster::GetOpenItems(bool sortFlg) const {
    RowList items = FindAll(&DeckShopMasterValue::IsOpenToPlayer);
    if (sortFlg)
        std::ranges::stable_sort(items, [](const RowPtr& x, const RowPtr& y) { return CompareItem(*x, *y) < 0; });
    // Must follow the sort, and be stable, to keep the order within both groups: A, B, C with A
    // sold out becomes B, C, A. Items with _limited 0 stay in front even if already bought.
    std::ranges::stable_partition(
        items, [](const RowPtr& item) { return item->_limited == 0 || !UserDeckShop::Instance().HaveShopItem(*item); });
    return items;
}

// The item id takes no part, so items equal in all three fields keep their earlier order under the
// stable sort.
std::weak_ordering DeckShopMaster::CompareItem(const DeckShopMasterValue& x, const DeckShopMasterValue& y) {
    return std::tie(x._sortId, x._startDate, x._class) <=> std::tie(y._sortId, y._startDate, y._class);
}

std::vector<uint32_t> SleeveShopMasterValue::GetSleeveIds() const { return GameUtils::StringToList(_sleeveIds); }

CardClass SleeveShopMaster::GetCosmeticClass(uint32_t sleeveId) {
    return SleeveMaster::Instance().GetValueFromPrimaryKey(sleeveId)->_class;
}

bool SleeveShopMaster::IsOwned(const SleeveShopMasterValue& item) { return UserSleeve::Instance().HaveShopItem(item); }

std::vector<uint32_t> MatShopMasterValue::GetMatIds() const { return GameUtils::StringToList(_matIds); }

CardClass MatShopMaster::GetCosmeticClass(uint32_t matId) {
    return MatMaster::Instance().GetValueFromPrimaryKey(matId)->_class;
}

bool MatShopMaster::IsOwned(const MatShopMasterValue& item) { return UserMat::Instance().HaveShopItem(item); }

std::vector<uint32_t> LeaderSkinShopMasterValue::GetSkinIds() const {
    // A single yields its own _skinId. A set yields the _skinId of each listed item instead, in
    // list order, so every listed id needs a row in this shop's table.
    if (!IsSetItem()) return {_skinId};

    std::vector<uint32_t> skinIds;
    for (const uint32_t itemId : GameUtils::StringToList(_setItemIds)) {
        skinIds.push_back(LeaderSkinShopMaster::Instance().GetValueFromPrimaryKey(itemId)->_skinId);
    }
    return skinIds;
}

CardClass LeaderSkinShopMaster::GetCosmeticClass(uint32_t skinId) {
    return LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_class;
}

bool LeaderSkinShopMaster::IsOwned(const LeaderSkinShopMasterValue& item) {
    return UserLeaderSkin::Instance().HaveShopItem(item);
}

std::string ItemMasterValue::GetIconPath() const {
    if (_category != ItemCategory::kGachaTicket) return "";
    const auto pack = GachaMaster::Instance().GetValueFromItem(_itemId);
    return pack ? fmt::format("Image/Shop/CardBox/{}/Icon", pack->_gachaId) : "";
}

}  // namespace veltrune
