#include "support/uneven_line.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string_view>
#include <thread>

namespace veltrune {
namespace {

using Context = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;
using Tls = std::unique_ptr<SSL, decltype(&SSL_free)>;

constexpr std::string_view kRequest = "GET /time/get_server_time.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
/// Where the first piece of a hello that comes in two ends: beyond the record's head.
constexpr size_t kFirstPiece = 100;
constexpr timeval kPatience{.tv_sec = 12, .tv_usec = 0};

/// The client's side of a handshake, which reads and writes through memory: the caller carries the bytes.
Tls ClientSide(SSL_CTX* context) {
    Tls tls(SSL_new(context), SSL_free);
    SSL_set_bio(tls.get(), BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_connect_state(tls.get());
    return tls;
}

/// What the client's side has for the server so far.
std::string Outgoing(SSL* tls) {
    BIO* const out = SSL_get_wbio(tls);
    std::string bytes(static_cast<size_t>(BIO_pending(out)), '\0');
    BIO_read(out, bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

}  // namespace

std::string ReadyMadeHello() {
    const Context context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    const Tls tls = ClientSide(context.get());
    SSL_do_handshake(tls.get());
    return Outgoing(tls.get());
}

std::string CallOverUnevenLine(int port, UnevenLine line) {
    const Context context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    const Tls tls = ClientSide(context.get());
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const std::unique_ptr<const int, void (*)(const int*)> closer(&socket, [](const int* each) { close(*each); });
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return "connect";
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &kPatience, sizeof kPatience);
    const int one = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const auto send = [&](std::string_view bytes) { ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); };
    // Gives the client's side what the server sent; false when it closed.
    std::array<char, 16384> block{};
    const auto hear = [&] {
        const ssize_t got = recv(socket, block.data(), block.size(), 0);
        if (got > 0) BIO_write(SSL_get_rbio(tls.get()), block.data(), static_cast<int>(got));
        return got > 0;
    };

    std::this_thread::sleep_for(line.silence);
    SSL_do_handshake(tls.get());
    const std::string hello = Outgoing(tls.get());
    if (line.helloGap.count() > 0) {
        send(std::string_view(hello).substr(0, kFirstPiece));
        std::this_thread::sleep_for(line.helloGap);
        send(std::string_view(hello).substr(kFirstPiece));
    } else {
        send(hello);
    }
    while (SSL_do_handshake(tls.get()) != 1) {
        send(Outgoing(tls.get()));
        if (!hear()) return "handshake: closed";
    }
    SSL_write(tls.get(), kRequest.data(), static_cast<int>(kRequest.size()));
    send(Outgoing(tls.get()));
    // The server waits for its client to close, so the status line is all there is to wait for.
    std::string reply;
    while (reply.find("\r\n") == std::string::npos) {
        const int got = SSL_read(tls.get(), block.data(), static_cast<int>(block.size()));
        if (got > 0) {
            reply.append(block.data(), static_cast<size_t>(got));
        } else if (send(Outgoing(tls.get())), !hear()) {
            return "reply: closed";
        }
    }
    return reply.starts_with("HTTP/1.1 200") ? "" : "reply: " + reply.substr(0, reply.find("\r\n"));
}

}  // namespace veltrune
