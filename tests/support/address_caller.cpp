/*
 * Sends one HTTP request per call over a fresh TLS connection whose local end is bound to the
 * chosen address. Ask wraps the parameters in an encrypted form and unpacks the reply envelope,
 * and Call keeps only its code. Get sends a bare request and returns the body as it came. Both
 * ways go through Exchange, where a socket or TLS error ends in an empty result.
 */
#include "support/address_caller.h"

#include <fmt/format.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "engine/base/text.h"
#include "engine/crypto/crypto.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "net/reply_envelope.h"

namespace veltrune {

std::optional<AddressCaller::Reply> AddressCaller::Ask(const std::string& path, Json param) const {
    // Keeps a uuid the caller gave and otherwise sends an empty one, so the member is present
    // either way.
    param["uuid"] = param.value("uuid", "");
    param["os_type"] = CommonDefine::kOSType;
    const std::string form = "data=" + DumpJson(RSACrypto().Encrypt(DumpJson(param)));
    const std::optional<std::string> body = Exchange(fmt::format(
        "POST {} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        "{}\r\n\r\n{}",
        path, form.size(), form));
    if (!body) return std::nullopt;
    const std::optional<ReplyEnvelope> envelope = ReplyEnvelope::Read(*body);
    if (!envelope) return std::nullopt;
    Reply reply{.code = envelope->code, .text = crypto::Base64Decode(envelope->payload)};
    reply.payload = ParseJson(reply.text).value_or(nullptr);
    return reply;
}

std::optional<std::string> AddressCaller::Get(const std::string& target) const {
    return Exchange(fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", target));
}

std::optional<std::string> AddressCaller::Exchange(const std::string& request) const {
    namespace asio = boost::asio;
    asio::io_context io;
    asio::ssl::context tls(asio::ssl::context::tls_client);
    tls.set_verify_mode(asio::ssl::verify_none);
    asio::ssl::stream<asio::ip::tcp::socket> stream(io, tls);
    boost::system::error_code error;
    asio::ip::tcp::socket& socket = stream.next_layer();
    // The socket is opened by hand because bind needs an open one. Port 0 lets the system pick a
    // free local port, and each later step runs only while error is clear.
    socket.open(asio::ip::tcp::v4(), error);
    if (!error) socket.bind({asio::ip::make_address_v4(_address), 0}, error);
    if (!error) socket.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(_port)}, error);
    if (!error) stream.handshake(asio::ssl::stream_base::client, error);
    if (!error) asio::write(stream, asio::buffer(request), error);
    asio::streambuf received;
    // The server waits for its client to close, so the reply is read as far as its length says.
    const size_t headEnd = error ? 0 : asio::read_until(stream, received, "\r\n\r\n", error);
    if (error) return std::nullopt;
    // read_until may take in bytes past the blank line, so the head is cut at headEnd and what
    // follows is the start of the body.
    const std::string head(asio::buffers_begin(received.data()), asio::buffers_begin(received.data()) + headEnd);
    const size_t field = ToLower(head).find("content-length:");
    if (field == std::string::npos) return std::nullopt;
    // 15 is the length of the field name with its colon. From "Content-Length: 42" this cuts "
    // 42", which Trim and Parse turn into 42.
    const size_t length = Parse<size_t>(Trim(head.substr(field + 15, head.find("\r\n", field) - field - 15)));
    // Only the missing part is read: with a length of 500 and 120 body bytes already buffered, 380
    // more.
    if (received.size() - headEnd < length)
        asio::read(stream, received, asio::transfer_exactly(length - (received.size() - headEnd)), error);
    if (error) return std::nullopt;
    return std::string(asio::buffers_begin(received.data()) + headEnd,
                       asio::buffers_begin(received.data()) + headEnd + length);
}

std::optional<ServerReturnCode> AddressCaller::Call(const std::string& path, Json param) const {
    const std::optional<Reply> reply = Ask(path, std::move(param));
    if (!reply) return std::nullopt;
    return reply->code;
}

}  // namespace veltrune
