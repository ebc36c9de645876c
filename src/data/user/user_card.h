#pragma once

#include <functional>

#include "data/data_table.h"
#include "engine/base/action.h"

namespace veltrune {

struct UserCardValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _cardId = Column("card_id");
    uint32_t _num = Column("num");
    bool _favorite = Column("favorite");
    DateTime _lastInsertDate = Column("last_insert_date");
};

struct UserCardValue : DataRow<UserCardValue, UserCardValueBase> {
    using SellConfRequestCallback = std::function<void(uint32_t cardId)>;
    using FavoriteConfRequestCallback = Action;

    /// Sells one copy. The callback waits until the player has closed any notice of ether that did not fit.
    void SellConfRequest(SellConfRequestCallback callback) const;
    /// Switches the favourite mark.
    void FavoriteConfRequest(FavoriteConfRequestCallback callback) const;
};

/// The collection: a row for each card of which the player owns a copy.
class UserCard : public BaseDataTable2<UserCard, UserCardValue, "user_card", "card_id"> {
public:
    using AllSellConfRequestCallback = Action;

    uint32_t GetCardNum(uint32_t cardId) const;
    /// Sells the surplus copies, which the server picks.
    void AllSellConfRequest(AllSellConfRequestCallback callback) const;
};

}  // namespace veltrune
