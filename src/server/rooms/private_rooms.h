#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/api.h"

namespace veltrune::server {

/// A private room as the server keeps it.
struct PrivateRoom {
    enum State : int64_t { kOpen = 1, kEnterable = 2, kPlaying = 3, kReplaced = 4, kDissolved = 5 };

    std::string roomId;
    std::string searchId;
    uint32_t hostOwnId = 0;
    /// 0 while the guest's seat is free.
    uint32_t clientOwnId = 0;
    /// The guest of the last battle, who may come back without the password.
    uint32_t returningOwnId = 0;
    int64_t state = kOpen;
    bool isPassword = false;
    bool isWatch = false;
    bool isHostReady = false;
    bool isClientReady = false;
    /// Deck numbers; 0 for none chosen.
    int64_t hostDeckNo = 0;
    int64_t clientDeckNo = 0;
    int64_t hostWinCnt = 0;
    int64_t clientWinCnt = 0;

    bool IsLive() const { return state >= kOpen && state <= kPlaying; }
    bool IsPlayer(uint32_t ownId) const { return ownId != 0 && (ownId == hostOwnId || ownId == clientOwnId); }
};

/// The live room that the player hosts, plays in or watches.
std::optional<PrivateRoom> FindPrivateRoomOf(Call& call, uint32_t ownId);
std::optional<PrivateRoom> FindPrivateRoom(Database& db, const std::string& roomId);

/// Whether the player was let into the room by its requests: as host, guest or watcher. The relay asks this before
/// it lets anybody into a room that is a private one.
bool IsPrivateRoomMember(Database& db, const std::string& roomId, uint32_t ownId);
bool IsPrivateRoom(Database& db, const std::string& roomId);

/// What the host of a private room calls in its guest to send it away.
constexpr char kSendAwayMethod[] = "RecieveKick";
/// Frees the guest's seat of the host's room, and takes the guest out of the room's members: the own id of the guest
/// sent away, or 0 when there was none to send.
uint32_t SendGuestAway(Database& db, const std::string& roomId, uint32_t hostOwnId);

/// Counts a finished battle of the room towards the winner's wins there.
void SettlePrivateBattle(Call& call, uint32_t ownId, BattleResult result);

}  // namespace veltrune::server
