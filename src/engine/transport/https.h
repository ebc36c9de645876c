#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

/// HTTPS with chain and host-name checks: one connection for each request, no proxy, cookies or redirects.
namespace veltrune::https {

enum class Failure {
    kNone,
    kTimeout,
    kCancelled,
    /// No connection could be made: the host is unknown, or nothing listens there.
    kConnect,
    /// The connection broke off before the reply had come whole: reset, closed, or cut short.
    kCut,
    /// The server's certificate was refused.
    kTrust,
    /// The server's certificate is not valid at the device's time: one of the two clocks is wrong.
    kTrustDates,
    /// The reply is longer than a reply kept in memory may be.
    kTooLarge,
    kOther
};

struct Request {
    std::string url;
    std::string userAgent = {};
    /// Makes the request a POST of these bytes, unencoded, with the content type of a form.
    std::optional<std::string> form = {};
    /// Takes the body of a 200 reply piece by piece, in place of `Response::body`. It throws to give up.
    std::function<void(std::string_view)> sink = {};
    std::stop_token stop = {};
    /// The longest the whole exchange may take, in place of the settings' limit on silence.
    std::optional<std::chrono::milliseconds> timeout = {};
};

struct Response {
    Failure failure = Failure::kNone;
    int status = 0;
    std::string body;
    /// Why the request is not `IsOk`, for the log.
    std::string error;

    bool IsOk() const { return failure == Failure::kNone && status == 200; }
};

/// The groups of a handshake's key exchange that the game and its server take, cheapest first, whatever the system's
/// settings prefer: a server that took a costlier one would let a stranger's handshakes cost it many times their own,
/// and a client that offered one that the server does not take would be asked again, a round trip later.
inline constexpr const char* kKeyExchanges = "X25519:P-256";

struct Settings {
    /// PEM text of the only authority to trust; empty trusts the system's.
    std::string rootCertificate;
    /// How long a connection may stay silent.
    std::chrono::milliseconds timeout{10'000};
};

void Configure(Settings settings);
/// What `Configure` set last; the sockets trust the same authority.
Settings CurrentSettings();

/// Blocks until the exchange has ended. Safe on any thread; failures are reported, not thrown.
Response Send(const Request& request);

/// Percent-encodes all but letters, digits, "-._~" and the characters of `keep`.
std::string Escape(std::string_view text, std::string_view keep = {});
/// Undoes percent-encoding; "+" stays as it is.
std::string Unescape(std::string_view text);

}  // namespace veltrune::https
