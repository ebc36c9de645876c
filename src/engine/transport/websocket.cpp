/*
 * Runs one WebSocket connection over TLS on a private thread, as coroutines on a single
 * io_context. The owner's sends and closes reach that thread as posted handlers, so the outgoing
 * queue and the plain flags need no lock; results come back through a mutex-guarded event queue
 * and some atomics. Run is the main line: it connects, shakes hands, reads until an error ends it,
 * and then does the closing bookkeeping. Write and Shut run beside it, and a close requested
 * during a write is left to Write. Client only forwards to the connection object.
 */
#include "engine/transport/websocket.h"

#include <openssl/ssl.h>

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/transport/https.h"

namespace veltrune::websocket {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using asio::use_awaitable;
using asio::ip::tcp;

// With kCloseWait this bounds the destructor's wait for Run to finish: 50 sleeps of 2 ms, about
// 100 ms.
constexpr int kCloseWaits = 50;
constexpr auto kCloseWait = std::chrono::milliseconds(2);

struct Url {
    std::string host;
    std::string port = "443";
    std::string target = "/";
};

Url ParseUrl(const std::string& url) {
    constexpr std::string_view kScheme = "wss://";
    if (!url.starts_with(kScheme)) throw std::invalid_argument("not a wss:// address: " + url);
    Url parsed;
    const std::string rest = url.substr(kScheme.size());
    const size_t slash = rest.find('/');
    // Without a slash the length is npos, so this takes the whole rest.
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) parsed.target = rest.substr(slash);
    if (const size_t colon = authority.rfind(':'); colon != std::string::npos) {
        parsed.port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    parsed.host = std::move(authority);
    return parsed;
}

/// A context that can drop its pending handlers while the objects that they wait on are still whole.
class IoContext : public asio::io_context {
public:
    using asio::io_context::io_context;
    using asio::io_context::shutdown;
};

}  // namespace

class Client::Connection {
public:
    Connection(Url url, Options options) : _url(std::move(url)), _options(std::move(options)) {
        const https::Settings settings = https::CurrentSettings();
        if (settings.rootCertificate.empty()) {
            _tls.set_default_verify_paths();
        } else {
            _tls.add_certificate_authority(asio::buffer(settings.rootCertificate));
        }
        _tls.set_verify_mode(asio::ssl::verify_peer);
        SSL_CTX_set1_groups_list(_tls.native_handle(), https::kKeyExchanges);
        // Spawned before the thread starts, because run() returns at once when the context has no
        // work.
        asio::co_spawn(_io, Run(), asio::detached);
        _thread = std::thread([this] { _io.run(); });
    }

    // Must run on a thread other than the connection's own, since it joins that one. It posts an
    // abrupt close, gives Run a short time to end, then stops the context whatever is left.
    ~Connection() {
        asio::post(_io, [this] {
            _isEnding = true;
            // Closing the socket fails the operation pending on it. The resolver and the timer
            // wait on other things, so each needs a cancel of its own.
            beast::get_lowest_layer(_stream).close();
            _resolver.cancel();
            _quiet.cancel();
        });
        // What is still under way after that gets no further.
        for (int wait = 0; wait < kCloseWaits && !_isClosed; ++wait) std::this_thread::sleep_for(kCloseWait);
        // Must precede the join: run() would otherwise last as long as an operation is pending.
        _io.stop();
        _thread.join();
        // An operation that waits inside the stream for another one to end (a close for the read under way, a write
        // for the close) is kept by the stream, and keeps the stream alive in turn. Only the context's shutdown lets
        // go of such a handler, and only while the stream is still there: the context's own destructor comes after
        // the stream's, and would leave both behind.
        _io.shutdown();
    }

    // The queue is touched only in the posted handler. Before the connection is open the text just
    // waits, and Run starts the writer later. While a writer is running the push is enough, as its
    // loop looks at the queue again after each frame.
    void Send(std::string text) {
        asio::post(_io, [this, text = std::move(text)]() mutable {
            if (_isClosed || _isEnding) return;
            _outgoing.push_back(std::move(text));
            if (_isOpen && !_isWriting) asio::co_spawn(_io, Write(), asio::detached);
        });
    }

    // Before the connection is open, closing the socket and cancelling the lookup make Run fail
    // and finish. When it is open and idle, Shut starts here. With a write under way nothing is
    // started, as Write goes on to Shut if the connection is still open. A second call does
    // nothing.
    void Close() {
        asio::post(_io, [this] {
            if (_isEnding) return;
            _isEnding = true;
            _quiet.cancel();
            if (!_isOpen) {
                beast::error_code ignored;
                beast::get_lowest_layer(_stream).socket().close(ignored);
                _resolver.cancel();
            } else if (!_isWriting) {
                asio::co_spawn(_io, Shut(), asio::detached);
            }
        });
    }

    // Events are moved out and cleared under one lock, so an event pushed meanwhile lands in the
    // next batch and is neither lost nor delivered twice.
    std::vector<Event> Poll() {
        const std::scoped_lock lock(_mutex);
        std::vector<Event> events(std::make_move_iterator(_events.begin()), std::make_move_iterator(_events.end()));
        _events.clear();
        return events;
    }

    bool IsOpen() const { return _isOpen; }
    bool IsClosed() const { return _isClosed; }
    uint64_t ReceivedCount() const { return _received; }
    void Sever() { _isSevered = true; }

private:
    void Push(Event::Kind kind, std::string text = {}) {
        const std::scoped_lock lock(_mutex);
        _events.push_back({kind, std::move(text)});
    }

    // Each step throws on failure, and the one catch below turns that into the reason for the
    // closing event. A deliberate end takes the same path, by way of operation_aborted or a closed
    // socket.
    asio::awaitable<void> Run() {
        std::string reason;
        try {
            const auto endpoints = co_await _resolver.async_resolve(_url.host, _url.port, use_awaitable);
            // Set once after the name lookup, this deadline spans both the TCP connect and the TLS
            // handshake. The WebSocket handshake gets a fresh connectTimeout further down.
            beast::get_lowest_layer(_stream).expires_after(_options.connectTimeout);
            if (_options.localAddress.empty()) {
                co_await beast::get_lowest_layer(_stream).async_connect(endpoints, use_awaitable);
            } else {
                tcp::socket& socket = beast::get_lowest_layer(_stream).socket();
                socket.open(tcp::v4());
                // Port 0 lets the system pick the local port. Only the first endpoint is tried
                // after this, because connecting to a range closes the socket between attempts and
                // would lose the binding.
                socket.bind({asio::ip::make_address_v4(_options.localAddress), 0});
                co_await beast::get_lowest_layer(_stream).async_connect(*endpoints.begin(), use_awaitable);
            }
            beast::get_lowest_layer(_stream).socket().set_option(tcp::no_delay(true));
            // The name travels in the client's first handshake message, so it has to be set before
            // async_handshake.
            SSL_set_tlsext_host_name(_stream.next_layer().native_handle(), _url.host.c_str());
            _stream.next_layer().set_verify_callback(asio::ssl::host_name_verification(_url.host));
            co_await _stream.next_layer().async_handshake(asio::ssl::stream_base::client, use_awaitable);

            // The socket's own deadline must go before the WebSocket layer's timeouts take over,
            // or it would later cut an open connection.
            beast::get_lowest_layer(_stream).expires_never();
            ws::stream_base::timeout timeouts = ws::stream_base::timeout::suggested(beast::role_type::client);
            timeouts.handshake_timeout = _options.connectTimeout;
            _stream.set_option(timeouts);
            // Set before the handshake, since it is applied when the request is built. `set`
            // replaces a field of the same name, so of duplicate headers the last one stays.
            _stream.set_option(ws::stream_base::decorator([headers = _options.headers](ws::request_type& request) {
                for (const auto& [name, value] : headers) request.set(name, value);
            }));
            _stream.read_message_max(_options.maxMessageSize);
            _stream.text(true);
            co_await _stream.async_handshake(_url.host + ":" + _url.port, _url.target, use_awaitable);
            // A Close that runs just as the handshake finishes may find no operation left to fail.
            // The flag catches that case before the connection is reported open.
            if (_isEnding) throw beast::system_error(asio::error::operation_aborted);

            // From now on only the owner ends the connection, and a closed socket ends it at once.
            _stream.set_option(ws::stream_base::timeout{.handshake_timeout = ws::stream_base::none(),
                                                        .idle_timeout = ws::stream_base::none(),
                                                        .keep_alive_pings = false});
            // Set before the event is pushed, so an owner that polls kOpen does not find the flag
            // still waiting to be raised.
            _isOpen = true;
            Push(Event::Kind::kOpen);
            if (!_outgoing.empty()) asio::co_spawn(_io, Write(), asio::detached);
            // The timer never expires by itself; Close or the destructor cancels it. The cancel
            // arrives as an error, which is ignored here, and the throw then leads to the common
            // ending.
            if (!_options.isReading) {
                _quiet.expires_at(asio::steady_timer::time_point::max());
                beast::error_code ignored;
                co_await _quiet.async_wait(asio::redirect_error(use_awaitable, ignored));
                throw beast::system_error(asio::error::operation_aborted);
            }
            beast::flat_buffer buffer;
            while (true) {
                co_await _stream.async_read(buffer, use_awaitable);
                // A severed connection keeps reading, but what arrives is neither counted nor
                // reported.
                if (!_isSevered) {
                    ++_received;
                    Push(Event::Kind::kText, beast::buffers_to_string(buffer.data()));
                }
                // async_read appends to the buffer, so without this the next text would begin with
                // the previous one.
                buffer.consume(buffer.size());
            }
        } catch (const boost::system::system_error& error) {
            if (!_isEnding || error.code() != ws::error::closed) reason = error.code().message();
        }
        // An end that the owner asked for carries no reason, whichever error it surfaced as.
        if (_isEnding) reason.clear();
        _isOpen = false;
        // Ends the destructor's wait early and makes later sends drop their text.
        _isClosed = true;
        _outgoing.clear();
        // A broken line carries the far end's close no more than anything else.
        if (!_isSevered) Push(Event::Kind::kClosed, std::move(reason));
    }

    // Sends queued texts one frame at a time until the queue is empty. Texts pushed while a frame
    // is on its way are picked up by the same loop.
    asio::awaitable<void> Write() {
        _isWriting = true;
        try {
            while (!_outgoing.empty() && !_isClosed) {
                if (_isSevered) {
                    _outgoing.clear();
                    break;
                }
                co_await _stream.async_write(asio::buffer(_outgoing.front()), use_awaitable);
                _outgoing.pop_front();
            }
        } catch (const boost::system::system_error&) {
            // The reading side reports why.
            _outgoing.clear();
        }
        _isWriting = false;
        // Carries out the close that Close left alone because a write was under way.
        if (_isEnding && _isOpen) co_await Shut();
    }

    // Sends the close frame and waits for the peer's. It sets no flags itself: the read in Run
    // fails as a result, and Run does the bookkeeping.
    asio::awaitable<void> Shut() {
        beast::error_code error;
        co_await _stream.async_close(ws::close_code::normal, asio::redirect_error(use_awaitable, error));
        if (error) {
            // If the polite close fails, closing the socket keeps Run's read from staying pending.
            beast::get_lowest_layer(_stream).socket().close(error);
        }
    }

    const Url _url;
    const Options _options;
    // Declared before the resolver, stream and timer, which are built on it and must be destroyed
    // first.
    IoContext _io{1};
    asio::ssl::context _tls{asio::ssl::context::tls_client};
    tcp::resolver _resolver{_io};
    ws::stream<beast::ssl_stream<beast::tcp_stream>> _stream{_io, _tls};
    /// What a connection that does not read waits on instead.
    asio::steady_timer _quiet{_io};

    // The connection's thread alone touches these.
    std::deque<std::string> _outgoing;
    bool _isWriting = false;
    bool _isEnding = false;

    // These are atomic so that the owner can read or set them directly, without a trip through the
    // context.
    std::atomic<bool> _isOpen = false;
    std::atomic<bool> _isClosed = false;
    std::atomic<bool> _isSevered = false;
    std::atomic<uint64_t> _received = 0;
    std::mutex _mutex;
    std::deque<Event> _events;
    std::thread _thread;
};

Client::Client(const std::string& url, Options options)
    : _connection(std::make_shared<Connection>(ParseUrl(url), std::move(options))) {}

// Handlers capture a plain `this`, so this is the only reference: ~Connection runs here and may
// block for its short wait.
Client::~Client() = default;

void Client::Send(std::string text) { _connection->Send(std::move(text)); }

void Client::Close() { _connection->Close(); }

std::vector<Event> Client::Poll() { return _connection->Poll(); }

bool Client::IsOpen() const { return _connection->IsOpen(); }

bool Client::IsClosed() const { return _connection->IsClosed(); }

uint64_t Client::ReceivedCount() const { return _connection->ReceivedCount(); }

void Client::Sever() { _connection->Sever(); }

}  // namespace veltrune::websocket
