#pragma once

#include <cstdint>

#include "server/player/player.h"

namespace veltrune::server {

class RewardGrant;

// Event battles are matched like any other, with the event's own decks. The matching handler asks `OpenEvent`
// (and answers "not_join" without one), builds both sides' decks with `EventDeck`, and the battle's end goes through
// `RecordEventBattle`.

/// The event, while it is open; null before and after its window, and for an unknown id.
const Row* OpenEvent(const Player& player, int64_t eventId);

/// A deck that the event lends, in the form of a "user_deck" row and with its "event_id", as the matching data
/// carries a deck. Refuses a deck of another event.
Json EventDeck(const Player& player, int64_t eventId, int64_t eventDeckId);

/// Clears the player's tally of each open event that has begun a new round since it was last counted, as a renewed
/// event starts every round afresh. The client shows the tally as it loads it at login.
void StartEventRounds(Player& player);

/// Counts a finished event battle, afresh in a new round: one more match, and for a win one more win in the streak,
/// which any other result ends. A win that reaches a reward's count gives that reward. Adds "user_event" to the reply.
void RecordEventBattle(Player& player, int64_t eventId, BattleResult result, RewardGrant& grant, Json& reply);

}  // namespace veltrune::server
