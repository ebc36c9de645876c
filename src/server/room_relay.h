#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "server/guards/log_limit.h"
#include "server/socket_peer.h"

namespace veltrune::server {

class Context;

/// The realtime rooms of online battles, behind the WebSocket path "/realtime".
///
/// A connection first says "hello" with its game version and a request envelope, which the `Gate` turns into the
/// player's own id: every call it relays carries that id as its sender, whatever the call itself claims. Players of
/// one game version share a lobby. A room is made and entered by name, only by players whom the API has admitted to
/// it (or whom a private room's requests let in); its first member is its host. Calls go to all, to the others or to
/// the host, and buffered calls are kept and replayed in order to everyone who enters later, their own included. An
/// empty room lasts as long as its creator asked, at most `kMaxEmptyTime` seconds. A join that comes a moment before
/// its room waits for it, the latest of each connection only. Every connection hears something once a second. A client
/// that beats, as the game does from its frames, and then says nothing for `kSilentTime` is a game that stopped with
/// its link up: it is let go, and its room hears that it left, as it would of one whose link broke.
///
/// What one player can make the server hold is bounded: a room keeps at most `kMaxBuffered` calls and
/// `kMaxBufferedBytes` (each call counted by `MemoryOf`), all rooms together `kMaxAllBufferedBytes` (empty rooms are
/// forgotten early to stay under it), and a replay sends the kept frames themselves rather than copies. A member whose
/// kept call does not fit is cut off rather than the call dropped, which would leave the others out of step. A
/// connection that has not said who it is within `kHelloTime` seconds is closed. A leave to a room whose maker never
/// comes lapses after `kAdmissionTime` seconds. A guest who leaves a private room, or whom its host sends away with a
/// call of `kSendAwayMethod`, is out of its realtime room at once and cannot enter it again.
///
/// Frames are JSON objects with an "op": from the client "hello", "beat", "create", "join", "leave", "rpc" and "sync";
/// from the server "lobby", "refused", "created", "create_failed", "joined", "join_failed", "entered", "left", "rpc",
/// "synced" and "beat". Anything else, or anything malformed, is dropped. "synced" answers "sync" once everything the
/// client sent before it has been handled, and says how many of the room's buffered calls are the client's own.
class RoomRelay {
public:
    static constexpr char kPath[] = "/realtime";
    static constexpr int64_t kMaxEmptyTime = 300;
    /// Buffered calls that one room keeps; later ones are refused.
    static constexpr size_t kMaxBuffered = 20'000;
    static constexpr size_t kMaxBufferedBytes = size_t{4} << 20;
    static constexpr size_t kMaxAllBufferedBytes = size_t{64} << 20;
    static constexpr int64_t kHelloTime = 30;
    static constexpr int64_t kAdmissionTime = 600;
    static constexpr std::chrono::milliseconds kSilentTime{2000};

    explicit RoomRelay(Context& context);
    ~RoomRelay();

    /// The handler of a new connection from `address`.
    std::unique_ptr<SocketHandler> Open(std::shared_ptr<SocketPeer> peer, std::string address = {});

    /// Lets the player create or enter the room of that name.
    void Admit(const std::string& roomName, uint32_t ownId);
    /// Takes the player out of that room, when it is in, as if it had left.
    void Remove(const std::string& roomName, uint32_t ownId);
    /// The own ids in the room now, in order of entry. Empty when there is no such room.
    std::vector<uint32_t> Members(const std::string& roomName) const;
    bool IsMember(const std::string& roomName, uint32_t ownId) const;
    bool IsConnected(uint32_t ownId) const;
    /// Whether the room lives: made, and not yet forgotten after it stood empty too long or the server restarted.
    bool HasRoom(const std::string& roomName);

    /// Ends the player's connection, as a broken link would.
    void Drop(uint32_t ownId);

private:
    class Connection;
    struct Room;

    void Hello(Connection& connection, const Json& frame);
    void Create(Connection& connection, const Json& frame);
    void Join(Connection& connection, const Json& frame);
    void Leave(Connection& connection);
    void Relay(Connection& connection, const Json& frame);
    void Sync(Connection& connection);
    void Close(Connection& connection);
    void Tick();
    /// Lets the connection go when it beat once and has been silent since for too long.
    void CheckSilence(Connection& connection);
    /// Lets go of a connection that another took over or that fell silent, ahead of its close.
    void LetGo(Connection& connection);
    /// Keeps the connection's join until its room is made, in place of any other that it waits with.
    void AwaitRoom(Connection& connection, const std::string& roomName);
    void StopAwaiting(Connection& connection);

    bool IsAdmitted(const std::string& roomName, uint32_t ownId);
    Room* Find(const std::string& version, const std::string& name);
    const Room* FindAny(const std::string& name) const;
    void Enter(Connection& connection, Room& room);
    /// The room's last member has left, or its first come: it is listed for forgetting, or no more.
    void MarkEmpty(Room& room);
    void MarkOccupied(Room& room);
    void Forget(Room& room);
    void ForgetAdmission(const std::string& roomName);
    void ForgetExpired();
    /// Forgets the empty room with history that has been empty longest: false when there is none.
    bool ForgetEmptyRoom();

    /// Names the connection as the player's, in the index by player.
    void Know(Connection& connection, uint32_t ownId);
    /// The player's connections, its latest and any that it took over from; none when it has none.
    const std::set<Connection*>* ConnectionsOf(uint32_t ownId) const;

    Context& _context;
    std::set<Connection*> _connections;
    /// The connections that said who they are, by player: a player's hello, leave or drop looks up its own, not
    /// every connection of the server.
    std::map<uint32_t, std::set<Connection*>> _byOwnId;
    LogLimit _log;
    /// By name, which is the room's in every game version.
    std::map<std::string, std::unique_ptr<Room>> _rooms;
    /// The empty rooms by when they are to be forgotten, and those with history by when they emptied: each round and
    /// each choice of a room to forget takes the first, not a walk over every room.
    std::set<std::pair<int64_t, Room*>> _expiring;
    std::set<std::pair<int64_t, Room*>> _emptyWithHistory;
    struct Admission {
        std::set<uint32_t> ownIds;
        /// When the last of them was let in.
        int64_t since = 0;
    };
    std::map<std::string, Admission> _admitted;
    /// The admissions to rooms not made, by `since`; one whose room lives leaves it and goes with its room.
    std::set<std::pair<int64_t, std::string>> _admittedSince;
    /// Of all rooms together.
    size_t _bufferedBytes = 0;
    /// Joins of admitted players to rooms that are not made yet, by room name: one for each connection, its latest,
    /// so that a flood of them holds no more than one, and a room's create enters each of them once.
    std::map<std::string, std::set<Connection*>> _pendingJoins;
    /// The same joins by when they lapse.
    std::set<std::pair<int64_t, Connection*>> _pendingUntil;
    /// The server's seconds of the last rounds over all rooms and joins, made once a second however often asked.
    int64_t _tickedAt = 0;
    int64_t _forgottenAt = 0;
};

}  // namespace veltrune::server
