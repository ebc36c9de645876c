#include "server/player/login_day.h"

namespace veltrune::server {
namespace {

/// 0 for a login that was never recorded. The device is not told of it.
const PlayerTable kLoginDay("login_day", {}, {{"game_day", 0}});

}  // namespace

void LoginDay::Record() { _player.Set(kLoginDay, {}, {{"game_day", GameDay(_player.call.now)}}); }

bool LoginDay::HasTurned() const {
    const int64_t day = _player.Get(kLoginDay).Int("game_day");
    return day != 0 && day < GameDay(_player.call.now);
}

}  // namespace veltrune::server
