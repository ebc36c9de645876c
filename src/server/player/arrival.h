#pragma once

#include <cstdint>

#include "server/player/player.h"

namespace veltrune::server {

/// Grants the login bonuses that the player has not had today, and adds them to a battle-menu reply.
void GrantLoginBonuses(Player& player, Json& reply);

/// The first open start-up notice that the player has not confirmed, or null.
const Row* UnreadNotice(const Player& player);
void ConfirmNotice(Player& player, int64_t infoId);

/// Counts today's bonuses as had, without granting them, and every notice as read.
void SkipArrival(Player& player);

}  // namespace veltrune::server
