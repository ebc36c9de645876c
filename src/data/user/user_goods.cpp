/*
 * Tells whether the player already has a shop item: sleeves, mats and skins by looking up each id
 * in it, prebuilt decks by purchase count.
 */
#include "data/user/user_goods.h"

#include <algorithm>

#include "data/master/shop_masters.h"
#include "engine/base/text.h"

namespace veltrune {

namespace {

const TableRegistration<UserItem, UserSleeve, UserMat, UserLeaderSkin, UserDeckShop> kTables;

// The ids are joined by colons, so "3:5" needs both row 3 and row 5.
bool OwnsAll(const auto& table, const std::string& ids) {
    return std::ranges::all_of(
        Split(ids, ':'), [&](const std::string& id) { return table.ContainsFromPrimaryKey(Parse<uint32_t>(id)); });
}

}  // namespace

bool UserSleeve::HaveShopItem(const SleeveShopMasterValue& item) const { return OwnsAll(*this, item._sleeveIds); }

bool UserMat::HaveShopItem(const MatShopMasterValue& item) const { return OwnsAll(*this, item._matIds); }

bool UserLeaderSkin::HaveShopItem(const LeaderSkinShopMasterValue& item) const {
    return std::ranges::all_of(item.GetSkinIds(), [this](uint32_t id) { return ContainsFromPrimaryKey(id); });
}

bool UserDeckShop::HaveShopItem(const DeckShopMasterValue& item) const {
    const RowPtr row = TryGetValue(item._itemId);
    // No row means false, even for a limit of 0. The comparison is by value, whatever the
    // signedness of the two types.
    return row && std::cmp_greater_equal(row->_count, item._limited);
}

}  // namespace veltrune
