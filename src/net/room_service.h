#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltrune {

namespace websocket {
class Client;
}

/// The realtime room service of online battles, as the game server offers it on "/realtime".
///
/// It connects with a game version and joins that version's lobby by itself, creates and enters rooms by name and
/// carries remote calls between the members of a room. Everything it reports runs inside `Service`, on the caller's
/// thread. The server names the true sender of every call and every member by own id. `Service` also beats, so that
/// a game that stops with its link up is let go by the server and its room learns that it left.
class RoomService {
public:
    enum class Target { kAll = 0, kAllBuffered = 1, kHost = 2, kOther = 3, kOtherBuffered = 4 };
    /// Seconds between two beats, well inside the server's patience with a silent client.
    static constexpr double kBeatInterval = 0.5;

    /// How far the connection has come.
    enum class Detail {
        /// No connection: ready to connect again.
        kIdle,
        kConnecting,
        kJoinedLobby,
        kJoining,
        kJoined,
        kDisconnecting,
    };

    /// What the service reports, from inside `Service`.
    class Callbacks {
    public:
        virtual ~Callbacks() = default;
        virtual void OnConnectedToServer() {}
        virtual void OnConnectionFail() {}
        virtual void OnConnectionLost() {}
        virtual void OnDisconnected() {}
        virtual void OnCreatedRoom() {}
        virtual void OnCreateRoomFailed() {}
        virtual void OnJoinedRoom() {}
        virtual void OnJoinRoomFailed() {}
        virtual void OnJoinedLobby() {}
        virtual void OnPlayerEnteredRoom(const std::string& playerName) {}
        virtual void OnPlayerLeftRoom(const std::string& playerName) {}
        /// `param` is absent when the caller sent none.
        virtual void OnRemoteCall(uint32_t senderOwnId, const std::string& objectName, const std::string& methodName,
                                  const std::optional<std::string>& param) {}
        /// The answer to `Sync`: whether the room holds every buffered call sent in it.
        virtual void OnSynced(bool isAllKept) {}
    };

    explicit RoomService(Callbacks& callbacks);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    /// Shown to the other members; the server vouches for it at connecting.
    void SetPlayerName(std::string name) { _playerName = std::move(name); }
    const std::string& PlayerName() const { return _playerName; }

    /// False when a connection exists already. The outcome is `OnJoinedLobby` or `OnConnectionFail`.
    bool Connect(const std::string& gameVersion);
    /// `OnDisconnected` follows, also when there was no connection.
    void Disconnect();
    bool IsConnected() const;
    Detail GetDetail() const { return _detail; }

    /// False when the request cannot be made now. An empty room lasts `emptyRoomTtlMs`; its buffered calls stay
    /// when their sender leaves.
    bool CreateRoom(const std::string& roomName, int emptyRoomTtlMs);
    bool JoinRoom(const std::string& roomName);
    bool InRoom() const { return _detail == Detail::kJoined; }
    /// The room last created or joined, also after the connection has gone.
    const std::string& RoomName() const { return _roomName; }
    /// The member that made the room.
    uint32_t HostOwnId() const { return _hostOwnId; }
    uint32_t OwnId() const { return _ownId; }

    /// False outside a room. Buffered calls that a broken link lost are sent again when the room is joined anew.
    bool RemoteCall(Target target, const std::string& objectName, const std::string& methodName,
                    const std::optional<std::string>& param);

    /// Asks the room to confirm that it has what was sent so far; `OnSynced` answers. A link that broke loses the
    /// question as well, and no answer comes. False outside a room.
    bool Sync();

    /// Sends what is queued and reports what arrived.
    void Service();
    /// Beats when its time has come; `Service` does it too.
    void Beat();
    /// Frames received since the connection was made.
    uint64_t IncomingCommands() const;

    /// Lets the link fall silent, as a broken one does, until the next connection.
    void Sever();

private:
    void Handle(const std::string& text);
    void EnterRoomName(const std::string& roomName);

    Callbacks& _callbacks;
    std::string _playerName;
    std::string _gameVersion;
    std::unique_ptr<websocket::Client> _socket;
    Detail _detail = Detail::kIdle;
    bool _isDisconnectAsked = false;
    bool _wasInLobby = false;
    uint32_t _ownId = 0;
    uint32_t _hostOwnId = 0;
    uint64_t _incomingBase = 0;
    /// The steady clock's seconds at the last beat.
    double _lastBeat = 0;
    /// Beats while a frame waits for the game's workers.
    int _keepAlive = 0;
    /// The buffered calls sent in the current room, which a broken link may have lost.
    std::string _roomName;
    std::vector<std::string> _sentBuffered;
};

}  // namespace veltrune
