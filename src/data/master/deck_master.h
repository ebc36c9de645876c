#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "shared/php_define.h"

namespace veltrune {

struct UserDeckValue;

struct DeckMasterValueBase : RowFields {
    uint32_t _deckId = Column("deck_id");
    CardClass _class = Column("class");
    std::string _deckCode = Column("deck_code");
    std::string _cardIds = Column("card_ids");  ///< "id:count" pairs joined by ",".
};

/// A prebuilt deck.
struct DeckMasterValue : DataRow<DeckMasterValue, DeckMasterValueBase> {
    /// One entry for each copy.
    std::vector<uint32_t> GetCardIdList() const;
    /// The same list joined by ":".
    std::string GetCardIds() const;
    /// An unsaved deck without cards, for a list cell to draw.
    std::shared_ptr<UserDeckValue> ToUserDeckValueForCell() const;
};

class DeckMaster : public BaseDataTable2<DeckMaster, DeckMasterValue, "deck_master", "deck_id"> {};

struct AutoDeckMasterValueBase : RowFields {
    uint32_t _deckId = Column("deck_id");  ///< Also the prebuilt deck that holds its cards.
    CardClass _class = Column("class");
    std::string _name = Column("name");
};

/// A template of automatic deck creation.
struct AutoDeckMasterValue : DataRow<AutoDeckMasterValue, AutoDeckMasterValueBase> {
    std::shared_ptr<UserDeckValue> ToUserDeckValueForCell() const;
};

class AutoDeckMaster : public BaseDataTable2<AutoDeckMaster, AutoDeckMasterValue, "auto_deck_master", "deck_id"> {};

struct EventDeckMasterValueBase : RowFields {
    uint32_t _eventDeckId = Column("event_deck_id");
    std::string _name = Column("name");
    std::string _detail = Column("detail");
    uint32_t _eventId = Column("event_id");
    uint32_t _deckId = Column("deck_id");
    CardClass _class = Column("class");
    uint32_t _sleeveId = Column("sleeve_id");
    uint32_t _matId = Column("mat_id");
};

/// A deck that an event lends.
struct EventDeckMasterValue : DataRow<EventDeckMasterValue, EventDeckMasterValueBase> {};

class EventDeckMaster
    : public BaseDataTable2<EventDeckMaster, EventDeckMasterValue, "event_deck_master", "event_deck_id"> {
public:
    RowList GetEventDeckData(uint32_t eventId) const;
};

}  // namespace veltrune
