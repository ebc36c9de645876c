#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A WebSocket client over TLS, with the chain and host-name checks of `https`. Its connection lives on a thread of
/// its own; the owner sends and polls from one thread of its choice.
namespace veltrune::websocket {

struct Event {
    enum class Kind {
        /// The handshake is done: `Send` goes out now.
        kOpen,
        kText,
        /// The last event. `text` says why, for the log; it is empty when the owner closed.
        kClosed,
    };
    Kind kind;
    std::string text;
};

struct Options {
    /// Frames longer than this close the connection.
    size_t maxMessageSize = size_t{1} << 20;
    /// How long the connection may take to open.
    std::chrono::milliseconds connectTimeout{10'000};
    /// Extra header lines of the handshake request.
    std::vector<std::pair<std::string, std::string>> headers = {};
    /// False reads nothing once the connection is open, as a peer that has stopped reading: for tests of a server.
    bool isReading = true;
    /// The IPv4 address to connect from, one of this machine's; empty lets the system choose. For tests of a server
    /// that tell players apart by their address.
    std::string localAddress = {};
};

class Client {
public:
    /// Starts connecting at once. `url` is "wss://host[:port]/path[?query]". The authority is that of
    /// `https::Configure`.
    explicit Client(const std::string& url, Options options = {});
    /// Closes without waiting for the peer, and joins the thread.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// Texts sent before the connection is open wait for it; after it has closed they are dropped.
    void Send(std::string text);
    /// Closes politely; `kClosed` follows.
    void Close();
    /// Everything that happened since the last call, in order.
    std::vector<Event> Poll();
    bool IsOpen() const;
    bool IsClosed() const;
    /// Frames received since the start.
    uint64_t ReceivedCount() const;

    /// Stops all traffic in both directions without closing, as a broken link does. The connection still looks open.
    void Sever();

private:
    class Connection;
    std::shared_ptr<Connection> _connection;
};

}  // namespace veltrune::websocket
