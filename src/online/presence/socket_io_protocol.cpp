/*
 * Builds the two addresses of a connection and reads the reply that comes between them. The
 * polling address yields a record with the session id and the ping interval, and that id goes into
 * the WebSocket address. A reply without a usable id and interval gives no result at all.
 */
#include "online/presence/socket_io_protocol.h"

#include <fmt/format.h>

namespace veltrune::SocketIo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The byte length of the first `count` characters of `text`, or nothing when it holds fewer.
std::optional<size_t> BytesOfCharacters(std::string_view text, size_t count) {
    size_t bytes = 0;
    for (size_t seen = 0; seen < count; ++seen) {
        if (bytes >= text.size()) return std::nullopt;
        const auto lead = static_cast<unsigned char>(text[bytes]);
        // The lead byte of a UTF-8 character tells its width, so "é1" with a count of 2 takes 2 +
        // 1 = 3 bytes.
        bytes += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    // A last character cut off by the end of the text has counted bytes that are not there.
    if (bytes > text.size()) return std::nullopt;
    return bytes;
}

}  // namespace

Uri::Uri(std::string host, int32_t port, bool isSecure) : _isSecure(isSecure) {
    _builder.host = std::move(host);
    _builder.port = port;
}

std::string Uri::Builder::ToString() const { return fmt::format("{}://{}:{}/{}?{}", scheme, host, port, path, query); }

std::string Uri::BuildHandshakeUri() {
    // Both builders set scheme and query afresh on the shared parts, so they can be called in
    // either order.
    _builder.scheme = _isSecure ? "https" : "http";
    _builder.query = "EIO=3&transport=polling&b64=1";
    return _builder.ToString();
}

std::string Uri::BuildWebSocketUri(const std::string& sid) {
    _builder.scheme = _isSecure ? "wss" : "ws";
    _builder.query = "EIO=3&transport=websocket&sid=" + sid;
    return _builder.ToString();
}

std::optional<HandshakeParser::Result> HandshakeParser::Parse() const {
    const std::string_view source = _source;
    size_t at = 0;
    while (at < source.size() && IsDigit(source[at])) ++at;
    // A length of more than nine digits is no reply of ours, and would not fit.
    if (at == 0 || at > 9 || at >= source.size() || source[at] != ':') return std::nullopt;
    const int length = veltrune::Parse<int>(source.substr(0, at));
    ++at;
    if (length < 1 || at >= source.size() || source[at] != static_cast<char>(PacketTypeId::Open)) return std::nullopt;
    ++at;
    // The length counts characters and includes the type: in 12:0{"sid":"a"} the object has the
    // remaining 11. Whatever follows the record is ignored.
    const std::optional<size_t> bytes = BytesOfCharacters(source.substr(at), static_cast<size_t>(length - 1));
    if (!bytes || *bytes == 0) return std::nullopt;

    const std::optional<Json> open = ParseJson(source.substr(at, *bytes));
    if (!open || !open->is_object()) return std::nullopt;
    Result result;
    result.sid = TextAt(*open, "sid");
    if (result.sid.empty()) return std::nullopt;
    const auto pingInterval = TryParse<int32_t>(TextAt(*open, "pingInterval"));
    // The client sleeps this long between pings, so zero would leave its loop without a pause. The
    // timeout may be missing and is then 0.
    if (!pingInterval || *pingInterval <= 0) return std::nullopt;
    result.pingInterval = *pingInterval;
    result.pingTimeout = TryParse<int32_t>(TextAt(*open, "pingTimeout")).value_or(0);
    return result;
}

}  // namespace veltrune::SocketIo
