#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "framework/behaviour_base.h"
#include "framework/singleton.h"
#include "net/crypto.h"
#include "online/presence/socket_io_client.h"

namespace veltrune {

/// What other screens see of the presence channel.
class ISocketIoService {
public:
    virtual ~ISocketIoService() = default;
    virtual bool IsConnected() const = 0;
    virtual void Connect() = 0;
    virtual void InviteForPrivateBattle(uint32_t guestOwnId) = 0;
};

/// Texts handed from the socket's thread to the main thread, first in, first out.
class InviteMessageQueue {
public:
    void Enqueue(std::string text);
    /// Never waits on network work: the producer holds the lock only to push.
    std::optional<std::string> TryDequeue();

private:
    std::mutex _mutex;
    std::deque<std::string> _texts;
};

/// One connection to the socket server while the player is logged in: "online" and "offline", and the invitations to
/// private battles, sent and received.
class SocketIoService : public BehaviourBase, public ISocketIoService {
public:
    static constexpr int kMaxReConnectCount = 4;

    SocketIoService();

    bool IsConnected() const override { return _isConnected; }
    void Connect() override;
    void InviteForPrivateBattle(uint32_t guestOwnId) override;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// Signs the event's data like an API request and sends it as text.
    void Emit(const std::string& eventName, Json data);
    void EmitOnline();
    void Shutdown();

    SocketIo::Uri _uri;
    std::unique_ptr<RSACrypto> _rsa;
    std::string _userAgent;
    std::unique_ptr<SocketIo::Client> _client;
    InviteMessageQueue _inviteMessageQ;
    std::atomic<bool> _isKeepAlive = false;
    std::atomic<bool> _isConnected = false;
    std::atomic<bool> _shouldReConnect = false;
    int16_t _reConnectCount = 0;
};

/// Makes the service on first use, on an object of its own that outlives scenes.
class SocketIoServiceLocator : public Singleton<SocketIoServiceLocator> {
public:
    static ISocketIoService& GetService();
    static void DestoryService();

private:
    Ref<SocketIoService> _service;
};

namespace SocketIo {
/// The WebSocket client of the platform, with its events raised on a thread of their own.
PlatformWebSocket::Factory MakePlatformWebSocket();
}  // namespace SocketIo

}  // namespace veltrune
