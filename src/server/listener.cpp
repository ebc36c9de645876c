#include "server/listener.h"

#include <fmt/format.h>
#include <malloc.h>
#include <openssl/ssl.h>

#include <sys/resource.h>
#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/base/log.h"
#include "engine/transport/https.h"
#include "server/guards/connection_limit.h"
#include "server/guards/log_limit.h"
#include "server/guards/reader_pace.h"

namespace veltrune::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::use_awaitable;
using asio::ip::tcp;
using namespace std::chrono_literals;

namespace ws = beast::websocket;
using Stream = beast::ssl_stream<beast::tcp_stream>;
using Socket = ws::stream<Stream&>;

constexpr size_t kMaxBodySize = size_t{1} << 20;
/// A client that has not finished its handshake by then never will, or is holding a descriptor on purpose.
constexpr auto kHandshakeTime = 10s;
constexpr auto kRequestTime = 30s;
/// For a reply that the server itself sends slowly, on purpose.
constexpr auto kTrickleTime = 10min;
constexpr auto kPaceCheck = 1s;
constexpr auto kAcceptPause = 100ms;
constexpr size_t kMaxFrameSize = size_t{64} << 10;
constexpr auto kTickTime = 1s;
constexpr auto kDrainPause = 5ms;
/// Enough for every player behind one address, each with a few calls and two sockets open, and for a test machine
/// that plays a hundred rooms at once; no more than a quarter of what the server holds, so that a few addresses
/// cannot hold all of it, unless it holds under 64, when one address may have 16 (or all, under 16).
constexpr size_t kConnectionsPerAddress = 256;
/// Beyond those, connections that wait their turn at the door; more than that wait beside it, while the server has
/// room, until their handshake is done.
constexpr size_t kAtDoorPerAddress = 64;
/// How often one that waits at the door asks again for a place: each asking looks through its address's connections.
constexpr auto kDoorPause = 100ms;
/// Sockets kept in the listener's list before it is first swept of those gone.
constexpr size_t kPeersSwept = 64;
/// For the request of one that is only to be told that the server is busy.
constexpr auto kBusyRequestTime = 1s;
/// When a client turned away at the door may call again.
constexpr int kDoorRetrySeconds = 5;

/// One thread for each core unless told otherwise: the handshakes and envelopes of different players go on at once.
unsigned PoolSize(unsigned threads) {
    return threads > 0 ? threads : std::clamp(std::thread::hardware_concurrency(), 2u, 32u);
}

/// A quarter of them: a crowd of calls with slow work, such as registrations, leaves the other cores and the handlers'
/// lock to everyone else's calls.
unsigned SlowPoolSize(unsigned threads) { return std::max(1u, threads / 4); }

/// What the descriptors that this process may open allow.
ConnectionLimit::Shares Shares() {
    rlimit descriptors{};
    const size_t overall =
        ConnectionLimit::OverallFor(getrlimit(RLIMIT_NOFILE, &descriptors) == 0 ? descriptors.rlim_cur : 1024);
    const size_t perAddress = std::min(kConnectionsPerAddress, std::max(overall / 4, std::min<size_t>(overall, 16)));
    return {.overall = overall, .perAddress = perAddress, .atDoor = std::min(kAtDoorPerAddress, perAddress)};
}

HttpRequest ToRequest(http::request<http::string_body> message, std::string address) {
    return {.isPost = message.method() == http::verb::post,
            .host = message[http::field::host],
            .target = message.target(),
            .userAgent = message[http::field::user_agent],
            .contentType = message[http::field::content_type],
            .body = std::move(message.body()),
            .address = std::move(address)};
}

std::string AddressOf(const tcp::socket& socket) {
    beast::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    return error ? std::string() : peer.address().to_string();
}

std::string ToBytes(const HttpReply& reply) {
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nCache-Control: no-store\r\nConnection: "
        "close\r\n\r\n{}",
        reply.status, std::string(http::obsolete_reason(static_cast<http::status>(reply.status))), reply.contentType,
        reply.body.size(), reply.body);
}

/// For a call whose turn at the door did not come: the server is too busy for it now, and says when to call again.
std::string DoorFullBytes() {
    constexpr std::string_view kBody = "busy";
    return fmt::format(
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: {}\r\nRetry-After: "
        "{}\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n{}",
        kBody.size(), kDoorRetrySeconds, kBody);
}

/// Whether the client sent its first bytes before `deadline`. A connection waiting for them is the first that the
/// server cuts to make room; the cut ends the wait at once, so that its place is given back as its descriptor is.
asio::awaitable<bool> AwaitFirstBytes(tcp::socket& socket, std::chrono::steady_clock::time_point deadline) {
    asio::steady_timer timer(socket.get_executor(), deadline);
    const auto [order, heard, timedOut] =
        co_await asio::experimental::make_parallel_group(socket.async_wait(tcp::socket::wait_read, asio::deferred),
                                                         timer.async_wait(asio::deferred))
            .async_wait(asio::experimental::wait_for_one(), use_awaitable);
    co_return order[0] == 0 && !heard;
}

/// The head whole, then the body a step at a time, until the client gives up.
asio::awaitable<void> Trickle(Stream& stream, const std::string& bytes, std::chrono::milliseconds pace, size_t step) {
    const size_t head = bytes.find("\r\n\r\n") + 4;
    stream.next_layer().expires_after(kTrickleTime);
    co_await asio::async_write(stream, asio::buffer(bytes.data(), head), use_awaitable);
    asio::steady_timer timer(stream.get_executor());
    for (size_t at = head; at < bytes.size(); at += step) {
        timer.expires_after(pace);
        co_await timer.async_wait(use_awaitable);
        co_await asio::async_write(stream, asio::buffer(bytes.data() + at, std::min(step, bytes.size() - at)),
                                   use_awaitable);
    }
}

/// Sends the head and half the body of a reply that is to be cut short, and resets the connection.
asio::awaitable<void> Reset(Stream& stream, const HttpReply& reply) {
    if (reply.isCutShort) {
        const std::string bytes = ToBytes(reply);
        const size_t head = bytes.find("\r\n\r\n") + 4;
        co_await asio::async_write(stream, asio::buffer(bytes.data(), head + reply.body.size() / 2), use_awaitable);
    }
    beast::error_code ignored;
    beast::get_lowest_layer(stream).socket().set_option(asio::socket_base::linger(true, 0), ignored);
    beast::get_lowest_layer(stream).close();
}

/// Closes a connection that is cut to make room, with whatever the system still holds of its reply.
void ResetAtOnce(const std::weak_ptr<Stream>& weak) {
    const std::shared_ptr<Stream> stream = weak.lock();
    if (!stream) return;
    beast::error_code ignored;
    beast::get_lowest_layer(*stream).socket().set_option(asio::socket_base::linger(true, 0), ignored);
    beast::get_lowest_layer(*stream).close();
}

/// Reads on until the client closes: closing first, over unread bytes, could reset the connection and lose the reply.
asio::awaitable<void> AwaitClose(Stream& stream) {
    stream.next_layer().expires_after(kRequestTime);
    std::array<char, 4096> ignored;
    for (beast::error_code error; !error;) {
        co_await stream.async_read_some(asio::buffer(ignored), asio::redirect_error(use_awaitable, error));
    }
}

/// Cuts the connection of a reply whose reader falls behind, until it has taken the reply or the connection is gone.
asio::awaitable<void> WatchReader(std::weak_ptr<Stream> weak, ReaderPace pace, size_t size, std::string address) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    while (true) {
        timer.expires_after(kPaceCheck);
        co_await timer.async_wait(use_awaitable);
        const std::shared_ptr<Stream> stream = weak.lock();
        if (!stream || !beast::get_lowest_layer(*stream).socket().is_open()) co_return;
        const ReaderPace::Verdict verdict = pace.Check();
        if (verdict == ReaderPace::Verdict::kTaken) co_return;
        if (verdict == ReaderPace::Verdict::kBehind) {
            Log::Warning("A reply of {} bytes to {} was cut off after {} s: its reader had taken {} bytes", size,
                         address, std::chrono::duration_cast<std::chrono::seconds>(pace.Elapsed()).count(),
                         pace.Taken());
            // At once: a plain close would leave the rest of the reply with the system, still going out to this reader.
            beast::error_code ignored;
            beast::get_lowest_layer(*stream).socket().set_option(asio::socket_base::linger(true, 0), ignored);
            beast::get_lowest_layer(*stream).close();
            co_return;
        }
    }
}

/// The way onto a connection's strand of the listener's threads, for as long as they run.
struct Mailbox {
    void Post(const asio::any_io_executor& strand, std::function<void()> work) {
        const std::scoped_lock lock(mutex);
        if (io) asio::post(strand, std::move(work));
    }

    asio::io_context* io;
    std::mutex mutex;
};

/// One open WebSocket. Everything but `Send` and `Close` runs on its connection's strand.
class Peer : public SocketPeer, public std::enable_shared_from_this<Peer> {
public:
    Peer(asio::any_io_executor strand, std::shared_ptr<Mailbox> mailbox, Socket& socket,
         std::weak_ptr<ConnectionLimit::Slot> slot)
        : _strand(std::move(strand)), _mailbox(std::move(mailbox)), _socket(&socket), _slot(std::move(slot)) {}

    using SocketPeer::Send;
    void Send(SharedText text) override {
        _mailbox->Post(_strand,
                       [self = shared_from_this(), text = std::move(text)]() mutable { self->Queue(std::move(text)); });
    }

    void Send(std::vector<SharedText> texts) override {
        _mailbox->Post(_strand, [self = shared_from_this(), texts = std::move(texts)]() mutable {
            for (SharedText& text : texts) self->Queue(std::move(text));
        });
    }

    void Close() override {
        _mailbox->Post(_strand, [self = shared_from_this()] { self->Cut(); });
    }

    void MarkKnown(uint32_t ownId) override {
        if (const std::shared_ptr<ConnectionLimit::Slot> slot = _slot.lock()) slot->MarkKnown(ownId);
    }

    /// Its client has sent a frame: a known socket that speaks is not taken for an idle one.
    void MarkActive() {
        if (const std::shared_ptr<ConnectionLimit::Slot> slot = _slot.lock()) slot->MarkActive();
    }

    /// Tells the handler once that the connection is over.
    void Report() {
        if (const std::shared_ptr<SocketHandler> handler = std::exchange(_handler, nullptr)) {
            Guard([&] { handler->OnClose(); });
        }
    }

    /// Runs one call of the handler. When it throws, the fault goes to the log and this connection ends: false.
    bool Guard(const std::function<void()>& call) {
        try {
            call();
            return true;
        } catch (const std::exception& error) {
            Log::Error("A WebSocket connection was closed after its handler failed: {}", Plain(error.what()));
        } catch (...) {
            Log::Error("A WebSocket connection was closed after its handler failed");
        }
        Cut();
        return false;
    }

    std::shared_ptr<SocketHandler> _handler;

    void Cut() {
        if (!_socket || _isCut) return;
        _isCut = true;
        beast::error_code ignored;
        beast::get_lowest_layer(*_socket).socket().close(ignored);
    }

    /// Once the reading has ended: lets a running write finish before the socket goes.
    asio::awaitable<void> Retire() {
        Cut();
        Drop();
        asio::steady_timer pause(_strand);
        while (_isWriting) {
            pause.expires_after(kDrainPause);
            co_await pause.async_wait(use_awaitable);
        }
        _socket = nullptr;
    }

    bool IsOpen() const { return _socket != nullptr; }

private:
    void Queue(SharedText text) {
        if (!_socket || _isCut) return;
        const size_t cost = MemoryOf(*text);
        if (_queuedBytes + cost > kMaxQueuedBytes) {
            Log::Warning("A WebSocket connection that read nothing of its last {} bytes was cut off", _queuedBytes);
            Cut();
            return Drop();
        }
        _queuedBytes += cost;
        _outgoing.push_back(std::move(text));
        if (!_isWriting) asio::co_spawn(_strand, Write(), asio::detached);
    }

    /// Forgets what waits. A queue that held much hands its memory back to the system, not only to the heap.
    void Drop() {
        const bool wasLarge = _queuedBytes > kMaxQueuedBytes / 4;
        _outgoing.clear();
        _queuedBytes = 0;
        if (wasLarge) malloc_trim(0);
    }

    asio::awaitable<void> Write() {
        _isWriting = true;
        beast::error_code error;
        while (_socket && !_isCut && !_outgoing.empty() && !error) {
            // Held here too, since a cut clears the queue while the write runs.
            const SharedText text = _outgoing.front();
            co_await _socket->async_write(asio::buffer(*text), asio::redirect_error(use_awaitable, error));
            if (!_outgoing.empty() && _outgoing.front() == text) {
                _outgoing.pop_front();
                _queuedBytes -= MemoryOf(*text);
            }
        }
        _isWriting = false;
    }

    const asio::any_io_executor _strand;
    const std::shared_ptr<Mailbox> _mailbox;
    Socket* _socket;
    const std::weak_ptr<ConnectionLimit::Slot> _slot;
    std::deque<SharedText> _outgoing;
    size_t _queuedBytes = 0;
    bool _isWriting = false;
    bool _isCut = false;
};

}  // namespace

class Listener::Loop {
public:
    Loop(const tcp::endpoint& endpoint, const crypto::Credentials& credentials, Handler handler, Upgrader upgrader,
         unsigned threads)
        : _handler(std::move(handler)),
          _upgrader(std::move(upgrader)),
          _io(static_cast<int>(threads)),
          _acceptor(_io, endpoint),
          _port(_acceptor.local_endpoint().port()) {
        _tls.use_certificate_chain(asio::buffer(credentials.certificate));
        _tls.use_private_key(asio::buffer(credentials.privateKey), asio::ssl::context::pem);
        // A client that offered another key exchange first is asked again for one of these, which every client has.
        if (SSL_CTX_set1_groups_list(_tls.native_handle(), https::kKeyExchanges) != 1) {
            throw std::system_error(std::make_error_code(std::errc::not_supported),
                                    "the TLS library takes neither X25519 nor P-256 for a key exchange");
        }
        asio::co_spawn(_io, Accept(), asio::detached);
        try {
            while (_slowThreads.size() < SlowPoolSize(threads)) _slowThreads.emplace_back([this] { _slow.run(); });
            while (_threads.size() < threads) _threads.emplace_back([this] { _io.run(); });
        } catch (const std::system_error& error) {
            const size_t made = _slowThreads.size() + _threads.size();
            // Those made so far would otherwise be waited for here, and serve for good.
            Stop();
            throw std::system_error(error.code(), fmt::format("cannot start the server's threads ({} of {} made)", made,
                                                              SlowPoolSize(threads) + threads));
        }
    }
    ~Loop() {
        Stop();
        // Their coroutines never end now, so their handlers hear it here.
        for (const std::weak_ptr<Peer>& entry : _peers) {
            if (const std::shared_ptr<Peer> peer = entry.lock()) peer->Report();
        }
    }

    int Port() const { return _port; }

private:
    void Stop() {
        {
            const std::scoped_lock lock(_mailbox->mutex);
            _mailbox->io = nullptr;
        }
        _slowWork.reset();
        _slow.stop();
        _slowThreads.clear();
        _io.stop();
        _threads.clear();
    }

    asio::awaitable<void> Accept() {
        while (true) {
            beast::error_code error;
            // Each connection keeps to a strand of its own, so that its steps never run at once.
            tcp::socket socket = co_await _acceptor.async_accept(asio::any_io_executor(asio::make_strand(_io)),
                                                                 asio::redirect_error(use_awaitable, error));
            if (error) {
                asio::steady_timer pause(_io, kAcceptPause);  // most likely out of descriptors
                co_await pause.async_wait(use_awaitable);
                continue;
            }
            std::string address = AddressOf(socket);
            const int descriptor = socket.native_handle();
            const asio::any_io_executor strand = socket.get_executor();
            const auto stream = std::make_shared<Stream>(std::move(socket), _tls);
            std::shared_ptr<ConnectionLimit::Slot> slot =
                address.empty() ? nullptr
                                : _limit.Take(
                                      address,
                                      [strand, weak = std::weak_ptr<Stream>(stream)] {
                                          asio::post(strand, [weak] { ResetAtOnce(weak); });
                                      },
                                      descriptor);
            // A connection that breaks throws, which ends only its own coroutine.
            if (slot) asio::co_spawn(strand, Serve(stream, std::move(slot), std::move(address)), asio::detached);
        }
    }

    asio::awaitable<void> Serve(std::shared_ptr<Stream> shared, std::shared_ptr<ConnectionLimit::Slot> taken,
                                std::string address) {
        Stream& stream = *shared;
        // Until it is heard, the limit looks into the socket by its descriptor, so the slot must be given back before
        // the socket is closed and the system may hand the number to another. Nothing closes it before then but a
        // cut, which first takes the slot out of the limit's sight, or the end of this coroutine, where its locals go
        // before its parameters however it ends: so `slot`, a local, goes before `shared`. One that never begins goes
        // only when the listener closes, and takes no more connections.
        const std::shared_ptr<ConnectionLimit::Slot> slot = std::move(taken);
        beast::get_lowest_layer(stream).socket().set_option(tcp::no_delay(true));
        const auto handshakeEnd = std::chrono::steady_clock::now() + kHandshakeTime;
        if (!co_await AwaitFirstBytes(beast::get_lowest_layer(stream).socket(), handshakeEnd)) {
            co_return;
        }
        slot->MarkHeard();
        // Its hello is read as its line brings it, in as many pieces as it likes, beside a full door too.
        stream.next_layer().expires_at(handshakeEnd);
        co_await stream.async_handshake(asio::ssl::stream_base::server, use_awaitable);
        const bool hasDoorPlace = slot->MarkShaken();
        stream.next_layer().expires_after(hasDoorPlace ? kRequestTime : kBusyRequestTime);

        beast::flat_buffer buffer;
        http::request_parser<http::string_body> parser;
        parser.body_limit(kMaxBodySize);
        beast::error_code error;
        co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, error));
        if (!hasDoorPlace) {
            // Its handshake finished beside a full door with nobody to give way to it: told, and let go at once.
            const std::string bytes = DoorFullBytes();
            co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);
            co_return;
        }
        // One that came while its address's places were all taken waits here for its turn, its request unserved.
        const auto doorEnd = std::chrono::steady_clock::now() + kHandshakeTime;
        for (asio::steady_timer pause(stream.get_executor()); !error && !slot->Place();) {
            if (!beast::get_lowest_layer(stream).socket().is_open()) co_return;
            if (std::chrono::steady_clock::now() >= doorEnd) {
                // Told, so that its player may try again, and then let go at once.
                stream.next_layer().expires_after(kHandshakeTime);
                const std::string bytes = DoorFullBytes();
                co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);
                co_return;
            }
            pause.expires_after(kDoorPause);
            co_await pause.async_wait(use_awaitable);
        }
        if (!error && ws::is_upgrade(parser.get())) {
            // It may still be cut to make room until its handler knows who it is.
            co_await Upgrade(stream, parser.release(), address, slot);
            co_return;
        }
        HttpReply reply;
        if (error && !slot->IsPlaced()) {
            // One at the door has no place to wait for its close in: it is answered and let go at once.
            stream.next_layer().expires_after(kHandshakeTime);
            const std::string bytes = ToBytes({.status = error == http::error::body_limit ? 413 : 400});
            co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);
            co_return;
        }
        slot->MarkBusy();
        if (error) {
            reply.status = error == http::error::body_limit ? 413 : 400;
        } else {
            reply = _handler(ToRequest(parser.release(), address));
            // The rest of such a call stays off the threads that serve connections, so that a crowd of them, such
            // as registrations, waits for the handlers' lock a few at a time.
            while (reply.slowWork) {
                reply = co_await asio::co_spawn(
                    _slow,
                    [pending = std::move(reply)]() -> asio::awaitable<HttpReply> {
                        pending.slowWork();
                        co_return pending.then();
                    },
                    use_awaitable);
            }
        }

        if (reply.isReset || reply.isCutShort) {
            co_await Reset(stream, reply);
            co_return;
        }
        if (reply.tricklePace) {
            co_await Trickle(stream, ToBytes(reply), *reply.tricklePace, std::max<size_t>(reply.trickleStep, 1));
        } else if (!reply.isWithheld) {
            const std::string bytes = ToBytes(reply);
            // The reader is watched on until it has taken the reply, also while the server waits for its close.
            const ReaderPace pace(beast::get_lowest_layer(stream).socket().native_handle(), bytes.size());
            asio::co_spawn(stream.get_executor(), WatchReader(shared, pace, bytes.size(), address), asio::detached);
            // A client that reads too slowly, or that holds the connection once it has its reply, is served no more
            // and may give way to another behind its address.
            slot->MarkReplying([pace] { return pace.IsSlow() || pace.Check() == ReaderPace::Verdict::kTaken; });
            stream.next_layer().expires_after(ReaderPace::LongestFor(bytes.size()));
            co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);
        }
        co_await AwaitClose(stream);
    }

    asio::awaitable<void> Upgrade(Stream& stream, http::request<http::string_body> message, std::string address,
                                  std::weak_ptr<ConnectionLimit::Slot> slot) {
        Socket socket(stream);
        const auto peer = std::make_shared<Peer>(stream.get_executor(), _mailbox, socket, std::move(slot));
        std::shared_ptr<SocketHandler> handler;
        const bool isOpened = peer->Guard([&] {
            if (_upgrader) handler = _upgrader(ToRequest(message, std::move(address)), peer);
        });
        peer->_handler = handler;
        {
            const std::scoped_lock lock(_peersMutex);
            // Swept of those gone once it has doubled, so that an upgrade does not walk every open socket.
            if (_peers.size() >= _peersKept * 2) {
                std::erase_if(_peers, [](const std::weak_ptr<Peer>& entry) { return entry.expired(); });
                _peersKept = std::max(_peers.size(), kPeersSwept);
            }
            _peers.push_back(peer);
        }
        if (!handler) {
            // One whose opening failed is cut off already.
            if (!isOpened) co_return;
            const std::string bytes = ToBytes({.status = 404});
            co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);
            co_return;
        }
        stream.next_layer().expires_never();
        socket.set_option(ws::stream_base::timeout::suggested(beast::role_type::server));
        socket.read_message_max(kMaxFrameSize);
        beast::error_code error;
        co_await socket.async_accept(message, asio::redirect_error(use_awaitable, error));
        if (!error) {
            asio::co_spawn(stream.get_executor(), Tick(peer, handler), asio::detached);
            beast::flat_buffer buffer;
            while (!error) {
                co_await socket.async_read(buffer, asio::redirect_error(use_awaitable, error));
                if (!error) peer->MarkActive();
                if (!error && !peer->Guard([&] { handler->OnText(beast::buffers_to_string(buffer.data())); })) break;
                buffer.consume(buffer.size());
            }
        }
        co_await peer->Retire();
        peer->Report();
    }

    asio::awaitable<void> Tick(std::shared_ptr<Peer> peer, std::shared_ptr<SocketHandler> handler) {
        asio::steady_timer timer(co_await asio::this_coro::executor);
        while (true) {
            timer.expires_after(kTickTime);
            co_await timer.async_wait(use_awaitable);
            if (!peer->IsOpen() || !peer->Guard([&] { handler->OnTick(); })) co_return;
        }
    }

    Handler _handler;
    Upgrader _upgrader;
    std::shared_ptr<Mailbox> _mailbox = std::make_shared<Mailbox>(&_io);
    std::mutex _peersMutex;
    std::vector<std::weak_ptr<Peer>> _peers;
    size_t _peersKept = kPeersSwept;
    ConnectionLimit _limit{Shares()};
    asio::ssl::context _tls{asio::ssl::context::tls_server};
    asio::io_context _io;
    /// For the handlers' slow work, off the threads that serve connections.
    asio::io_context _slow;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> _slowWork{asio::make_work_guard(_slow)};
    tcp::acceptor _acceptor;
    int _port;
    std::vector<std::jthread> _slowThreads;
    std::vector<std::jthread> _threads;
};

Listener::Listener(const std::string& address, int port, const crypto::Credentials& credentials, Handler handler,
                   Upgrader upgrader, unsigned threads) {
    try {
        const tcp::endpoint endpoint(asio::ip::make_address_v4(address), static_cast<uint16_t>(port));
        _loop =
            std::make_unique<Loop>(endpoint, credentials, std::move(handler), std::move(upgrader), PoolSize(threads));
    } catch (const boost::system::system_error& error) {
        throw std::system_error(error.code().value(), std::generic_category(),
                                fmt::format("cannot listen on {}:{}", address, port));
    }
}

Listener::~Listener() = default;

int Listener::Port() const { return _loop->Port(); }

}  // namespace veltrune::server
