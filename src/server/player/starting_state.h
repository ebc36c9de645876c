#pragma once

#include <string>

#include "server/player/accounts.h"
#include "server/player/player.h"

namespace veltrune::server {

/// Gives a new account the five starter decks with their cards, the default leaders, sleeve and mat, the first chapter
/// of each story and a welcome present. It has no name yet and stands at the start of the tutorial.
void SetUpNewPlayer(Player& player);
/// Those rows, for the id 0, as they stand at `now`. They depend on the master tables and the time alone, so they are
/// made outside the server's lock, on any thread.
Player::Staged MakeStartingRows(Context& server, int64_t now);
/// Rows made by `MakeStartingRows` at `madeAt`, as if made at `now`: every date they take from the time, and they take
/// nothing else from it, becomes that of `now`, the time of the rest of the registration.
Player::Staged RestampStartingRows(Player::Staged rows, int64_t madeAt, int64_t now);

/// Makes an account for tests and tools, which no request can: named, past the tutorial, with money, tickets and
/// every ordinary pack card (four copies of a bronze, down to one of a rainbow).
/// Call it inside `LocalServer::With`.
Identity CreateVeteran(Context& server, const std::string& name = "ベテラン");

}  // namespace veltrune::server
