/*
 * Expands the card texts of prebuilt decks and makes placeholder user decks for list cells, with
 * the default sleeve and mat. The event deck lookup gives an empty list when nothing matches.
 */
#include "data/master/deck_master.h"

#include <fmt/format.h>

#include "data/user/user_deck.h"

namespace veltrune {

namespace {

std::shared_ptr<UserDeckValue> WithDefaultCosmetics(std::shared_ptr<UserDeckValue> deck) {
    deck->_sleeveId = SettingDefault::kDeckSleeve;
    deck->_matId = SettingDefault::kDeckMat;
    return deck;
}

}  // namespace

std::vector<uint32_t> DeckMasterValue::GetCardIdList() const {
    std::vector<uint32_t> cardIds;
    if (_cardIds.empty()) return cardIds;
    for (const std::string& pair : Split(_cardIds, StringSplit::kSecond)) {
        const auto pieces = Split(pair, StringSplit::kFirst);
        // The text 101:3,102:1 becomes 101, 101, 101, 102. A negative count is raised to 0, since
        // insert would take it as a huge unsigned number; a pair without a count throws from at.
        cardIds.insert(cardIds.end(), std::max(Parse<int>(pieces.at(1)), 0), Parse<uint32_t>(pieces.at(0)));
    }
    return cardIds;
}

std::string DeckMasterValue::GetCardIds() const { return fmt::format("{}", fmt::join(GetCardIdList(), ":")); }

std::shared_ptr<UserDeckValue> DeckMasterValue::ToUserDeckValueForCell() const {
    return WithDefaultCosmetics(std::make_shared<UserDeckValue>());
}

std::shared_ptr<UserDeckValue> AutoDeckMasterValue::ToUserDeckValueForCell() const {
    return WithDefaultCosmetics(std::make_shared<UserDeckValue>(*this));
}

EventDeckMaster::RowList EventDeckMaster::GetEventDeckData(uint32_t eventId) const {
    return FindAll([=](const EventDeckMasterValue& deck) { return deck._eventId == eventId; });
}

}  // namespace veltrune
