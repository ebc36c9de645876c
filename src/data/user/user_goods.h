#pragma once

#include "data/data_table.h"

namespace veltrune {

struct DeckShopMasterValue;
struct LeaderSkinShopMasterValue;
struct MatShopMasterValue;
struct SleeveShopMasterValue;

struct UserItemValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _itemId = Column("item_id");
    uint32_t _num = Column("num");
    DateTime _lastInsertDate = Column("last_insert_date");
};
struct UserItemValue : DataRow<UserItemValue, UserItemValueBase> {};
class UserItem : public BaseDataTable2<UserItem, UserItemValue, "user_item", "item_id"> {};

struct UserSleeveValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _sleeveId = Column("sleeve_id");
    DateTime _makeDate = Column("make_date");
};
struct UserSleeveValue : DataRow<UserSleeveValue, UserSleeveValueBase> {};

class UserSleeve : public BaseDataTable2<UserSleeve, UserSleeveValue, "user_sleeve", "sleeve_id"> {
public:
    /// Whether the player owns every sleeve of the item.
    bool HaveShopItem(const SleeveShopMasterValue& item) const;
};

struct UserMatValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _matId = Column("mat_id");
    DateTime _makeDate = Column("make_date");
};
struct UserMatValue : DataRow<UserMatValue, UserMatValueBase> {};

class UserMat : public BaseDataTable2<UserMat, UserMatValue, "user_mat", "mat_id"> {
public:
    /// Whether the player owns every mat of the item.
    bool HaveShopItem(const MatShopMasterValue& item) const;
};

struct UserLeaderSkinValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _skinId = Column("skin_id");
    DateTime _lastInsertDate = Column("last_insert_date");
};
struct UserLeaderSkinValue : DataRow<UserLeaderSkinValue, UserLeaderSkinValueBase> {};

class UserLeaderSkin : public BaseDataTable2<UserLeaderSkin, UserLeaderSkinValue, "user_leader_skin", "skin_id"> {
public:
    /// Whether the player owns every skin of the item.
    bool HaveShopItem(const LeaderSkinShopMasterValue& item) const;
};

struct UserDeckShopValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _itemId = Column("item_id");
    uint32_t _count = Column("count");
    DateTime _makeDate = Column("make_date");
};
struct UserDeckShopValue : DataRow<UserDeckShopValue, UserDeckShopValueBase> {};

/// How often each prebuilt deck was bought.
class UserDeckShop : public BaseDataTable2<UserDeckShop, UserDeckShopValue, "user_deck_shop", "item_id"> {
public:
    /// Whether the player has bought the item, and as often as its limit allows.
    bool HaveShopItem(const DeckShopMasterValue& item) const;
};

}  // namespace veltrune
