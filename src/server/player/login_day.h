#pragma once

#include "server/player/player.h"

namespace veltrune::server {

/// The game day of a player's last login. The device keeps that day's tables, login bonus and periods until it logs
/// in again, so a call that needs the present ones is answered with `kLogin` once the day has turned, and the game
/// goes back to the title.
class LoginDay {
public:
    explicit LoginDay(Player& player) : _player(player) {}

    void Record();
    /// Whether the game day has turned since the last login. Never for a login that was not recorded, as one made
    /// before the server kept them: such a player goes on until the next login.
    bool HasTurned() const;

private:
    Player& _player;
};

}  // namespace veltrune::server
