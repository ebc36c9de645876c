#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/api.h"
#include "server/player/accounts.h"

namespace veltrune::server {

/// Which installation of the game each account was last played from, as its calls name it. An installation that has
/// lost what named its account can be given that account back, from within the server's own process alone.
class Installations {
public:
    /// What the server keeps of an account that an installation last played.
    struct Kept {
        uint32_t ownId;
        std::string playerId;
        std::string name;
    };

    /// Notes the installation that a recognised sender's call comes from, by its User-Agent, while no other account
    /// holds it.
    static void Note(Call& call, std::string_view userAgent);
    /// The installation in the server's own process plays `ownId` now, whichever account it played before.
    static void Keep(Call& call, const std::string& deviceId, uint32_t ownId);
    /// The account has moved to another device: no installation that played it may be offered it.
    static void Forget(Call& call, uint32_t ownId);
    /// The account that this installation played last, while no other installation has played it since.
    static std::optional<Kept> Find(Call& call, const std::string& deviceId);
    /// Gives that account to the installation anew, with a new uuid and password, as a transfer would.
    static std::optional<Identity> TakeBack(Call& call, const std::string& deviceId);
};

}  // namespace veltrune::server
