/*
 * Lends event decks and keeps a player's tally of matches, wins and streak for each event. A tally
 * belongs to the round in which its "update_date" falls: StartEventRounds clears an outdated one,
 * and RecordEventBattle starts from zero by itself if that has not happened yet.
 */
#include "server/player/events.h"

#include "server/player/decks.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"

namespace veltrune::server {

const Row* OpenEvent(const Player& player, int64_t eventId) {
    const Row* event = player.Master("event_master").Find("event_id", eventId);
    return event && event->IsOpen(player.call.now) ? event : nullptr;
}

Json EventDeck(const Player& player, int64_t eventId, int64_t eventDeckId) {
    const Row& lent = player.Master("event_deck_master").Get("event_deck_id", eventDeckId);
    Require(lent.Int("event_id") == eventId, "a deck of another event");
    const Row& cards = player.Master("deck_master").Get("deck_id", lent.Int("deck_id"));
    // Starting from the table's defaults gives the lent deck every column of a stored one; nothing
    // is written to the player's rows.
    Json deck = kUserDeck.defaults.Columns();
    deck.update(DeckCardColumns(MasterDeckCards(cards)));
    deck["u_id"] = std::to_string(eventDeckId);
    deck["name"] = lent.Text("name");
    deck["class"] = lent.Text("class");
    deck["sleeve_id"] = lent.Text("sleeve_id");
    deck["mat_id"] = lent.Text("mat_id");
    deck["event_id"] = eventId;
    return Row(deck).Columns();
}

void StartEventRounds(Player& player) {
    for (const Row& event : player.Master("event_master").Rows()) {
        const int64_t eventId = event.Int("event_id");
        // Find, unlike Get, tells a missing tally from an empty one, so no row is made for an
        // event never played.
        const std::optional<Row> tally = player.Find(kUserEvent, eventId);
        if (!tally || !event.IsOpen(player.call.now) || !IsOfEarlierPeriod(*tally, event)) continue;
        player.Set(kUserEvent, eventId,
                   {{"match_cnt", 0}, {"win_cnt", 0}, {"streak_win_cnt", 0}, {"update_date", player.Now()}});
    }
}

void RecordEventBattle(Player& player, int64_t eventId, BattleResult result, RewardGrant& grant, Json& reply) {
    const Row* event = player.Master("event_master").Find("event_id", eventId);
    const Row stored = player.Get(kUserEvent, eventId);
    // An event missing from the master data has no period to compare, so its stored tally simply
    // goes on.
    const Row before = event && IsOfEarlierPeriod(stored, *event) ? kUserEvent.defaults : stored;
    const bool isWin = result == BattleResult::kWin;
    // From 4 wins and a streak of 2, a win gives 5 and 3, any other result 4 and 0.
    const int64_t wins = before.Int("win_cnt") + (isWin ? 1 : 0);
    player.Set(kUserEvent, eventId,
               {{"match_cnt", before.Int("match_cnt") + 1},
                {"win_cnt", wins},
                {"streak_win_cnt", isWin ? before.Int("streak_win_cnt") + 1 : 0},
                {"update_date", player.Now()}});
    if (isWin) {
        for (const Row& reward : player.Master("event_reward_master").Rows()) {
            // Equality gives a reward only on the win that reaches its count; with "at least",
            // each later win would give it again.
            if (reward.Int("event_id") == eventId && reward.Int("win_cnt") == wins) grant.Give(reward.Text("reward"));
        }
    }
    reply["user_event"] = player.Payload(kUserEvent);
}

}  // namespace veltrune::server
