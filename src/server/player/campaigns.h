#pragma once

#include <string>

#include "server/player/player.h"

namespace veltrune::server {

// A pack campaign counts the player's purchases of each of its packs in "user_gacha_campaign", and the client counts
// them only until the row's "update_date".

/// The date until which purchases count: the second after the campaign's window ends, when the next period of a
/// renewed sale begins; never, for a campaign without an end.
std::string CampaignCountEnds(const Row& campaign);

/// Purchases kept until a date later than their campaign's present window ends were counted before the campaign ran
/// in periods, and belong to none of them: they start afresh in this one, for the client as for the server.
void StartCampaignCounts(Player& player);

}  // namespace veltrune::server
