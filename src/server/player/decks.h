#pragma once

#include <string>
#include <vector>

#include "server/player/player.h"

namespace veltrune::server {

/// The cards of a "deck_master" row, an entry for each copy.
std::vector<int64_t> MasterDeckCards(const Row& deck);

/// The cards of a `kUserDeck` row, without its empty slots.
std::vector<int64_t> DeckCards(const Row& deck);

/// The columns "id1" to "id40" that hold these cards. Refuses more than fit.
Json DeckCardColumns(const std::vector<int64_t>& cardIds);

/// The player's deck of that number. Refuses a slot that is free or does not exist.
Row RequireDeck(const Player& player, int64_t deckNo);
/// As RequireDeck, for a battle against another player: a full deck, every copy of every card owned.
Row RequireBattleDeck(const Player& player, int64_t deckNo);

/// Makes a deck in the first free slot, last in the player's order, and gives its number; 0 when no slot is free.
/// An empty `name` becomes one made from that number.
int64_t CreateDeck(Player& player, int64_t deckClass, const std::string& name, const std::vector<int64_t>& cardIds);

/// As CreateDeck, from a "deck_master" row and under the name of its template, if it is one.
int64_t CreateDeckFromMaster(Player& player, const Row& deck);

}  // namespace veltrune::server
