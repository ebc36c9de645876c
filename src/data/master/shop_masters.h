#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/data_table.h"
#include "data/master/dated_row.h"
#include "shared/php_define.h"

namespace veltrune {

/// The columns that the items of all four shops have.
struct ShopItemFields : DatedRowFields {
    uint32_t _itemId = Column("item_id");
    uint32_t _sortId = Column("sort_id");
    std::string _name = Column("name");
    std::string _detail = Column("detail");
    uint32_t _realMoney = Column("real_money");  ///< The price in diamonds.
    uint32_t _gameMoney = Column("game_money");  ///< The price in credits.
};

struct DeckShopMasterValueBase : ShopItemFields {
    uint32_t _deckId = Column("deck_id");
    uint32_t _priceId = Column("price_id");  ///< The first-purchase prices, or 0.
    CardClass _class = Column("class");
    uint32_t _iconCardId = Column("icon_card_id");
    std::string _viewCardIds = Column("view_card_ids");
    std::string _sleeveIds = Column("sleeve_ids");
    std::string _matIds = Column("mat_ids");
    uint32_t _limited = Column("limited");  ///< Purchases for each player; 0: no limit.
};

struct DeckShopMasterValue : DataRow<DeckShopMasterValue, DeckShopMasterValueBase> {};

class DeckShopMaster : public BaseDataTable2<DeckShopMaster, DeckShopMasterValue, "deck_shop_master", "item_id"> {
public:
    /// Whether anything is on sale, sold out or not.
    bool IsShopOpen() const;
    /// Sold-out items come last.
    RowList GetOpenItems(bool sortFlg) const;
    static std::weak_ordering CompareItem(const DeckShopMasterValue& x, const DeckShopMasterValue& y);
};

/// A shop that offers sleeves, mats or skins, singly and in sets, until the player owns them.
template <class Self, class Row, TableText Name>
class CosmeticShopTable : public BaseDataTable2<Self, Row, Name, "item_id"> {
public:
    bool IsShopOpen() const { return this->FindFirst(IsOffered) != nullptr; }
    /// Whether the shop is closed only because the player owns everything on sale.
    bool IsEverythingOnSaleOwned() const {
        return !IsShopOpen() && this->FindFirst([](const Row& item) { return item.IsOpenToPlayer(); }) != nullptr;
    }

    std::vector<std::shared_ptr<Row>> GetOpenItems(bool sortFlg) const {
        auto items = this->FindAll(IsOffered);
        if (sortFlg)
            std::ranges::stable_sort(items, [](const auto& x, const auto& y) { return CompareItem(*x, *y) < 0; });
        return items;
    }

    /// Among items of one sort id and start date, sets come first, by id, and then singles, by class.
    static std::weak_ordering CompareItem(const Row& x, const Row& y) {
        if (const auto order = std::tie(x._sortId, x._startDate) <=> std::tie(y._sortId, y._startDate); order != 0)
            return order;
        return ShelfPlace(x) <=> ShelfPlace(y);
    }

private:
    static bool IsOffered(const Row& item) { return item.IsOpenToPlayer() && !Self::IsOwned(item); }

    static std::pair<bool, uint32_t> ShelfPlace(const Row& item) {
        const std::vector<uint32_t> ids = Self::GetCosmeticIds(item);
        if (ids.size() >= 2) return {false, item._itemId};
        return {true, ids.empty() ? 0 : static_cast<uint32_t>(Self::GetCosmeticClass(ids.front()))};
    }
};

struct SleeveShopMasterValueBase : ShopItemFields {
    std::string _previewId = Column("preview_id");  ///< One for each sleeve.
    std::string _sleeveIds = Column("sleeve_ids");
    std::string _setTexturePath = Column("set_texture_path");
};

struct SleeveShopMasterValue : DataRow<SleeveShopMasterValue, SleeveShopMasterValueBase> {
    std::vector<uint32_t> GetSleeveIds() const;
};

class SleeveShopMaster : public CosmeticShopTable<SleeveShopMaster, SleeveShopMasterValue, "sleeve_shop_master"> {
    friend CosmeticShopTable;
    static std::vector<uint32_t> GetCosmeticIds(const SleeveShopMasterValue& item) { return item.GetSleeveIds(); }
    static CardClass GetCosmeticClass(uint32_t sleeveId);
    static bool IsOwned(const SleeveShopMasterValue& item);
};

struct MatShopMasterValueBase : ShopItemFields {
    std::string _previewId = Column("preview_id");  ///< One for each mat.
    std::string _matIds = Column("mat_ids");
    std::string _setTexturePath = Column("set_texture_path");
};

struct MatShopMasterValue : DataRow<MatShopMasterValue, MatShopMasterValueBase> {
    std::vector<uint32_t> GetMatIds() const;
};

class MatShopMaster : public CosmeticShopTable<MatShopMaster, MatShopMasterValue, "mat_shop_master"> {
    friend CosmeticShopTable;
    static std::vector<uint32_t> GetCosmeticIds(const MatShopMasterValue& item) { return item.GetMatIds(); }
    static CardClass GetCosmeticClass(uint32_t matId);
    static bool IsOwned(const MatShopMasterValue& item);
};

struct LeaderSkinShopMasterValueBase : ShopItemFields {
    uint32_t _previewId = Column("preview_id");
    uint32_t _skinId = Column("skin_id");
    std::string _cardIds = Column("card_ids");         ///< Gifts, as "id:count" pairs.
    std::string _sleeveIds = Column("sleeve_ids");     ///< Gifts.
    std::string _setItemIds = Column("set_item_ids");  ///< The items of this shop that make up a set.
    std::string _setTexturePath = Column("set_texture_path");
};

struct LeaderSkinShopMasterValue : DataRow<LeaderSkinShopMasterValue, LeaderSkinShopMasterValueBase> {
    bool IsSetItem() const { return !_setItemIds.empty(); }
    bool IsHaveGiftItem() const { return !_cardIds.empty() || !_sleeveIds.empty(); }
    std::vector<uint32_t> GetSkinIds() const;
};

class LeaderSkinShopMaster
    : public CosmeticShopTable<LeaderSkinShopMaster, LeaderSkinShopMasterValue, "leader_skin_shop_master"> {
    friend CosmeticShopTable;
    static std::vector<uint32_t> GetCosmeticIds(const LeaderSkinShopMasterValue& item) { return item.GetSkinIds(); }
    static CardClass GetCosmeticClass(uint32_t skinId);
    static bool IsOwned(const LeaderSkinShopMasterValue& item);
};

struct InitialPriceMasterValueBase : RowFields {
    uint32_t _priceId = Column("price_id");
    uint32_t _realMoney = Column("real_money");
    uint32_t _gameMoney = Column("game_money");
};

/// What a shop deck costs a player who has never bought it.
struct InitialPriceMasterValue : DataRow<InitialPriceMasterValue, InitialPriceMasterValueBase> {};
class InitialPriceMaster
    : public BaseDataTable2<InitialPriceMaster, InitialPriceMasterValue, "initial_price_master", "price_id"> {};

struct ItemMasterValueBase : RowFields {
    uint32_t _itemId = Column("item_id");
    ItemCategory _category = Column("category");
    std::string _name = Column("name");
};

struct ItemMasterValue : DataRow<ItemMasterValue, ItemMasterValueBase> {
    /// Empty unless the item is the ticket of a pack.
    std::string GetIconPath() const;
};

class ItemMaster : public BaseDataTable2<ItemMaster, ItemMasterValue, "item_master", "item_id"> {};

struct PreviewMasterValueBase : RowFields {
    uint32_t _previewId = Column("preview_id");
    CardClass _classId = Column("class_id");
    uint32_t _skinId = Column("skin_id");
    uint32_t _sleeveId = Column("sleeve_id");
    uint32_t _matId = Column("mat_id");
};

/// The cosmetics that a shop's preview shows together.
struct PreviewMasterValue : DataRow<PreviewMasterValue, PreviewMasterValueBase> {};
class PreviewMaster : public BaseDataTable2<PreviewMaster, PreviewMasterValue, "preview_master", "preview_id"> {};

}  // namespace veltrune
