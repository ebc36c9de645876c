#include "server/listener.h"

#include <fmt/format.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl.hpp>
#include <thread>

namespace veltrune::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::use_awaitable;
using asio::ip::tcp;
using namespace std::chrono_literals;

using Stream = beast::ssl_stream<beast::tcp_stream>;

constexpr size_t kMaxBodySize = size_t{1} << 20;
constexpr auto kRequestTime = 30s;
constexpr auto kReplyTime = 10min;
constexpr auto kAcceptPause = 100ms;

HttpRequest ToRequest(http::request<http::string_body> message) {
    return {.isPost = message.method() == http::verb::post,
            .host = message[http::field::host],
            .target = message.target(),
            .userAgent = message[http::field::user_agent],
            .body = std::move(message.body())};
}

std::string ToBytes(const HttpReply& reply) {
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nCache-Control: no-store\r\nConnection: "
        "close\r\n\r\n{}",
        reply.status, std::string(http::obsolete_reason(static_cast<http::status>(reply.status))), reply.contentType,
        reply.body.size(), reply.body);
}

/// Reads on until the client closes: closing first, over unread bytes, could reset the connection and lose the reply.
asio::awaitable<void> AwaitClose(Stream& stream) {
    stream.next_layer().expires_after(kRequestTime);
    std::array<char, 4096> ignored;
    for (beast::error_code error; !error;) {
        co_await stream.async_read_some(asio::buffer(ignored), asio::redirect_error(use_awaitable, error));
    }
}

}  // namespace

class Listener::Loop {
public:
    Loop(const tcp::endpoint& endpoint, const crypto::Credentials& credentials, Handler handler)
        : _handler(std::move(handler)), _acceptor(_io, endpoint), _port(_acceptor.local_endpoint().port()) {
        _tls.use_certificate_chain(asio::buffer(credentials.certificate));
        _tls.use_private_key(asio::buffer(credentials.privateKey), asio::ssl::context::pem);
        asio::co_spawn(_io, Accept(), asio::detached);
        _thread = std::jthread([this] { _io.run(); });
    }
    ~Loop() { _io.stop(); }

    int Port() const { return _port; }

private:
    asio::awaitable<void> Accept() {
        while (true) {
            beast::error_code error;
            tcp::socket socket = co_await _acceptor.async_accept(asio::redirect_error(use_awaitable, error));
            if (!error) {
                // A connection that breaks throws, which ends only its own coroutine.
                asio::co_spawn(_io, Serve(std::move(socket)), asio::detached);
                continue;
            }
            asio::steady_timer pause(_io, kAcceptPause);  // most likely out of descriptors
            co_await pause.async_wait(use_awaitable);
        }
    }

    asio::awaitable<void> Serve(tcp::socket socket) {
        socket.set_option(tcp::no_delay(true));
        Stream stream(std::move(socket), _tls);
        stream.next_layer().expires_after(kRequestTime);
        co_await stream.async_handshake(asio::ssl::stream_base::server, use_awaitable);

        beast::flat_buffer buffer;
        http::request_parser<http::string_body> parser;
        parser.body_limit(kMaxBodySize);
        beast::error_code error;
        co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, error));
        const HttpReply reply = error ? HttpReply{.status = error == http::error::body_limit ? 413 : 400}
                                      : _handler(ToRequest(parser.release()));

        if (!reply.isWithheld) {
            const std::string bytes = ToBytes(reply);
            stream.next_layer().expires_after(kReplyTime);
            co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);
        }
        co_await AwaitClose(stream);
    }

    Handler _handler;
    asio::ssl::context _tls{asio::ssl::context::tls_server};
    asio::io_context _io{1};
    tcp::acceptor _acceptor;
    int _port;
    std::jthread _thread;
};

Listener::Listener(const std::string& address, int port, const crypto::Credentials& credentials, Handler handler) {
    try {
        const tcp::endpoint endpoint(asio::ip::make_address_v4(address), static_cast<uint16_t>(port));
        _loop = std::make_unique<Loop>(endpoint, credentials, std::move(handler));
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", address, port, error.code().message()));
    }
}

Listener::~Listener() = default;

int Listener::Port() const { return _loop->Port(); }

}  // namespace veltrune::server
