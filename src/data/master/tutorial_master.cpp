/*
 * Reads a deck's numbered id columns into a fixed array and copies them out as a vector.
 */
#include "data/master/tutorial_master.h"

#include <fmt/format.h>

#include <algorithm>

namespace veltrune {

TutorialDeckMasterValueBase::CardIds TutorialDeckMasterValueBase::ReadIds() const {
    CardIds ids;
    // Columns count from 1 and the array from 0, so `ids[0]` comes from "id1".
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = Column(fmt::format("id{}", i + 1).c_str());
    return ids;
}

std::vector<uint32_t> TutorialDeckMasterValue::GetDeck() const {
    std::vector<uint32_t> deck(_ids.begin(), _ids.end());
    if (const auto empty = std::ranges::find(deck, 0u); empty != deck.end()) deck.erase(empty);
    return deck;
}

}  // namespace veltrune
