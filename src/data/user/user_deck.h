#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "engine/base/action.h"
#include "shared/php_define.h"

namespace veltrune {

struct AutoDeckMasterValue;

struct UserDeckValueBase : RowFields {
    using CardSlots = std::array<uint32_t, SettingMax::kDeckCard>;

    uint32_t _ownId = Column("own_id");
    /// The deck's number, which requests call "deck_no".
    uint32_t _uId = Column("u_id");
    /// The place in the player's deck order; 0 for none.
    uint32_t _sortId = Column("sort_id");
    std::string _name = Column("name");
    /// A CardClass; 0 marks a slot without a deck.
    uint32_t _class = Column("class");
    uint32_t _sleeveId = Column("sleeve_id");
    uint32_t _matId = Column("mat_id");
    /// The columns "id1" to "id40"; 0 is an empty slot.
    CardSlots _ids = CardColumns();
    std::string _code = Column("code");
    DateTime _registDate = Column("regist_date");

    CardSlots CardColumns() const;
};

struct UserDeckValue : DataRow<UserDeckValue, UserDeckValueBase> {
    UserDeckValue() = default;
    /// A stand-in for a deck list's cell: only the class and the name.
    explicit UserDeckValue(const AutoDeckMasterValue& autoDeck);

    bool IsEmpty() const { return _class == 0; }
    CardClass GetDeckClass() const { return static_cast<CardClass>(_class); }
    /// All 40 slots, the empty ones included.
    std::vector<uint32_t> GetCardIds() const { return {_ids.begin(), _ids.end()}; }
    /// All 40 slots, with a card that the master data lacks shown as an empty slot: there is nothing to show of it.
    std::vector<uint32_t> GetKnownCardIds() const;
    /// The slots that hold a card that the master data lacks, which no battle can deal.
    int LostCardCount() const;
    /// The slots that the player's collection can fill with cards that the master data has, in slot order.
    std::vector<uint32_t> GetBattleCardIds() const;
    bool IsUseBattle() const;

    // These change nothing themselves: the row follows when the reply is merged.
    void CreateDeckCodeRequest(std::function<void(std::string)> callback) const;
    void UpdateDeckNameRequest(const std::string& name, Action callback) const;
    void UpdateSleeveRequest(uint32_t sleeveId, Action callback) const;
    void UpdateMatRequest(uint32_t matId, Action callback) const;
};

/// The player's deck slots, the free ones included.
class UserDeck : public BaseDataTable2<UserDeck, UserDeckValue, "user_deck", "u_id"> {
public:
    using DeckCallback = std::function<void(RowPtr)>;

    /// Copies of all rows in the player's order; those without a place come last.
    RowList GetSortIdAsk() const;
    /// The slots in use: sorted copies, or the live rows in table order.
    RowList GetCreatedList(bool sortFlg) const;
    uint32_t GetDeckNumber() const;

    /// When no slot is free, `successCallback` gets an empty row whose number is 0.
    void CreateFromDeckCodeRequest(const std::string& deckCode, DeckCallback successCallback, Action emptyCallback,
                                   Action timeLimitCallback) const;
    void CreateAutoRequest(CardClass deckClass, DeckCallback callback) const;
};

}  // namespace veltrune
