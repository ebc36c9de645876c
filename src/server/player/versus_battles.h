#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/player/player.h"

namespace veltrune::server {

/// The server's record of one battle between two players, under the name of its realtime room.
struct VersusBattle {
    enum State : int64_t { kMade = 1, kSearchable = 2, kMatched = 3, kOver = 4, kCancelled = 5 };

    std::string roomId;
    int64_t kind = 0;
    int64_t eventId = 0;
    std::string version;
    uint32_t hostOwnId = 0;
    uint32_t guestOwnId = 0;
    /// Deck rows as the matching data carries them: JSON text, cards already in the order of the draw.
    std::string hostDeck;
    std::string guestDeck;
    int64_t state = kMade;
    int32_t seed = 0;
    bool isHostFirst = false;
    /// Each side's result once it has been settled; 0 before.
    int64_t hostResult = 0;
    int64_t guestResult = 0;
    /// Unix time at which the side dropped out; 0 while it is there.
    int64_t hostInterrupt = 0;
    int64_t guestInterrupt = 0;

    bool IsPlayer(uint32_t ownId) const { return ownId != 0 && (ownId == hostOwnId || ownId == guestOwnId); }
    uint32_t OpponentOf(uint32_t ownId) const { return ownId == hostOwnId ? guestOwnId : hostOwnId; }
};

/// How long a player who dropped out may take to come back.
constexpr int64_t kRestartLimitSeconds = 60;

/// A deck row of the player as the matching data carries it, shuffled with the server's dice, with the owner's id.
std::string VersusDeck(Player& player, const Row& deck);

/// Starts a battle of two players who are both in the room: a seed, who goes first, and each one's battle row.
/// The private room's start calls it too.
VersusBattle StartVersusBattle(Call& call, const std::string& roomId, BattleKind kind, uint32_t hostOwnId,
                               const std::string& hostDeck, uint32_t guestOwnId, const std::string& guestDeck);

std::optional<VersusBattle> FindVersusBattle(Database& db, const std::string& roomId);
/// The battle in which the player plays now, by the player's battle row.
std::optional<VersusBattle> FindVersusBattleOf(Player& player);
/// Whether the player searches for an opponent, or plays a battle that has not been settled for them.
bool IsInVersusBattle(Player& player);

}  // namespace veltrune::server
