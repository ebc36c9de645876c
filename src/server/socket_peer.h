#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/http_message.h"

namespace veltrune::server {

/// The text of a frame, shared by every connection that it is sent to and by the room that keeps it.
using SharedText = std::shared_ptr<const std::string>;

/// What a frame holds of the server's memory where it waits or is kept: its text, and a fixed part for the block that
/// shares it and its place in a queue or a room's list. A reply of one byte, such as a ping's, costs about a hundred.
inline size_t MemoryOf(const std::string& text) {
    constexpr size_t kFrameOverhead = 128;
    return text.size() + kFrameOverhead;
}

/// The server's end of one open WebSocket. Safe on any thread: sending and closing happen on the listener's threads, in
/// order.
class SocketPeer {
public:
    /// A connection that lets more than this wait unread, each frame counted by `MemoryOf`, is cut off, and so is one
    /// whose handler fails: a crowd of tiny replies is bounded as a large one is.
    static constexpr size_t kMaxQueuedBytes = size_t{8} << 20;

    virtual ~SocketPeer() = default;

    /// Queues one text frame. After the close it does nothing.
    virtual void Send(SharedText text) = 0;
    void Send(std::string text) { Send(std::make_shared<const std::string>(std::move(text))); }
    /// Queues frames in order, as one step of the server's: the thousands of calls that a room replays.
    virtual void Send(std::vector<SharedText> texts) {
        for (SharedText& text : texts) Send(std::move(text));
    }
    /// Ends the connection; the handler's `OnClose` follows.
    virtual void Close() = 0;
    /// The client has proved that it is the player `ownId`, to whom its connection is charged from here on. Until
    /// then, its connection is among the first cut to make room for others from its address; after, it gives way
    /// only once it is idle, or its address or account holds more than others.
    virtual void MarkKnown(uint32_t ownId) = 0;
};

/// What one WebSocket says. Its calls take turns with the API's handlers, on the listener's threads. A call that throws
/// ends its own connection, with the fault in the log, and no other.
class SocketHandler {
public:
    virtual ~SocketHandler() = default;

    /// Runs `work` under the server's lock, as the calls do: for a check in `Vet` that must look at the database.
    using UnderLock = std::function<void(const std::function<void()>& work)>;

    /// Checks of a frame that take long, such as those of a signature, made just before `OnText` is given the same
    /// frame, but outside the server's lock, so that they hold up nobody else. They may use only what is safe on any
    /// thread, what the connection's own calls alone touch, and what they do through `underLock`, which waits for its
    /// turn. False drops the frame there: `OnText` would do nothing with it, and a flood of such frames then never
    /// waits for the lock.
    virtual bool Vet(std::string_view /*text*/, const UnderLock& /*underLock*/) { return true; }
    virtual void OnText(std::string_view text) = 0;
    /// About once a second, while the connection is open.
    virtual void OnTick() {}
    /// The last call, also when the peer vanished or sent a frame that was too long.
    virtual void OnClose() = 0;
};

class Context;

/// Serves WebSocket connections to one path (the query aside).
struct SocketRoute {
    const char* path;
    /// Null turns the connection down.
    std::unique_ptr<SocketHandler> (*open)(Context& server, const HttpRequest& request,
                                           const std::shared_ptr<SocketPeer>& peer);
};

/// Registers socket paths at namespace scope, as `Routes` does for the API.
struct SocketRoutes {
    SocketRoutes(std::initializer_list<SocketRoute> routes);

    static const SocketRoute* Find(const std::string& path);
};

}  // namespace veltrune::server
