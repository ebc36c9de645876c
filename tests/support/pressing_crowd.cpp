#include "support/pressing_crowd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include "support/uneven_line.h"

namespace veltrune {
namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;
using TlsStream = asio::ssl::stream<asio::ip::tcp::socket>;

constexpr auto kBodyPace = 500ms;

/// A plain connection from `address`, or -1 when it could not be made.
int Connect(const std::string& address, int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return -1;
    sockaddr_in from{.sin_family = AF_INET};
    inet_pton(AF_INET, address.c_str(), &from.sin_addr);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

constexpr std::string_view kSlowHead =
    "POST /user/regist_conf.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
    "Content-Length: 1000000\r\n\r\ndata=";

/// A request whose head is sent whole (by default one whose body never ends); null when the server would not take it.
std::unique_ptr<TlsStream> StartRequest(asio::io_context& io, asio::ssl::context& tls, const std::string& address,
                                        int port, std::string_view head = kSlowHead) {
    auto stream = std::make_unique<TlsStream>(io, tls);
    boost::system::error_code error;
    asio::ip::tcp::socket& socket = stream->next_layer();
    socket.open(asio::ip::tcp::v4(), error);
    if (!error) socket.bind({asio::ip::make_address_v4(address), 0}, error);
    if (!error) socket.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(port)}, error);
    if (!error) stream->handshake(asio::ssl::stream_base::client, error);
    if (!error) asio::write(*stream, asio::buffer(head), error);
    return error ? nullptr : std::move(stream);
}

}  // namespace

PressingCrowd::PressingCrowd(Kind kind, std::string address, int port, int count)
    : _address(std::move(address)), _port(port) {
    _thread = std::jthread([this, kind, count] {
        switch (kind) {
            case Kind::kIdle: return HoldIdle(count, {});
            // The first byte of a handshake record, whose rest never comes.
            case Kind::kOneByte: return HoldIdle(count, "\x16");
            case Kind::kHello: return HoldIdle(count, ReadyMadeHello());
            case Kind::kSlowBody: return SendSlowly(count);
            case Kind::kMalformed: return SendMalformed(count);
        }
    });
}

PressingCrowd::~PressingCrowd() {
    _isOver = true;
    _thread = {};
}

void PressingCrowd::HoldIdle(int count, std::string_view first) {
    std::vector<pollfd> sockets(static_cast<size_t>(count), pollfd{.fd = -1, .events = POLLIN});
    while (!_isOver) {
        for (pollfd& socket : sockets) {
            if (socket.fd >= 0) continue;
            socket.fd = Connect(_address, _port);
            if (socket.fd < 0) continue;
            ++_opened;
            if (!first.empty() && send(socket.fd, first.data(), first.size(), MSG_NOSIGNAL) < 0) {
                close(socket.fd);
                socket.fd = -1;
            }
        }
        // Straight back, as soon as the server has let one go.
        if (poll(sockets.data(), sockets.size(), 10) <= 0) continue;
        for (pollfd& socket : sockets) {
            if (socket.revents == 0) continue;
            socket.revents = 0;
            std::array<char, 16384> ignored{};
            const ssize_t got = recv(socket.fd, ignored.data(), ignored.size(), MSG_DONTWAIT);
            if (got > 0 || (got < 0 && errno == EAGAIN)) continue;
            close(socket.fd);
            socket.fd = -1;
        }
    }
    for (const pollfd& socket : sockets) {
        if (socket.fd >= 0) close(socket.fd);
    }
}

void PressingCrowd::SendMalformed(int count) {
    asio::io_context io;
    asio::ssl::context tls(asio::ssl::context::tls_client);
    tls.set_verify_mode(asio::ssl::verify_none);
    std::vector<std::unique_ptr<TlsStream>> requests(static_cast<size_t>(count));
    while (!_isOver) {
        for (std::unique_ptr<TlsStream>& request : requests) {
            if (_isOver) break;
            if (request) {
                // Held on to, its reply unread, until the server lets it go.
                pollfd socket{.fd = request->next_layer().native_handle(), .events = POLLRDHUP};
                if (poll(&socket, 1, 0) == 0) continue;
                request = nullptr;
            }
            request = StartRequest(io, tls, _address, _port, "NOT A REQUEST\r\n\r\n");
            if (request) ++_opened;
        }
        std::this_thread::sleep_for(10ms);
    }
}

void PressingCrowd::SendSlowly(int count) {
    asio::io_context io;
    asio::ssl::context tls(asio::ssl::context::tls_client);
    tls.set_verify_mode(asio::ssl::verify_none);
    std::vector<std::unique_ptr<TlsStream>> requests(static_cast<size_t>(count));
    while (!_isOver) {
        for (std::unique_ptr<TlsStream>& request : requests) {
            if (_isOver) break;
            if (!request) {
                request = StartRequest(io, tls, _address, _port);
                if (request) ++_opened;
                continue;
            }
            boost::system::error_code error;
            asio::write(*request, asio::buffer("0", 1), error);
            if (error) request = nullptr;
        }
        std::this_thread::sleep_for(kBodyPace);
    }
}

}  // namespace veltrune
