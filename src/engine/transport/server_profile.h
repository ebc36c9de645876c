#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veltrune {

/// Where one set of servers is. The API and resource hosts may carry a port ("host:port").
struct HostSet {
    std::string api;
    std::string resource;
    std::string nodeHost;
    int nodePort = 3000;
};

/// All that a client must know to reach a server and to trust it. A server writes it as "profile.json".
struct ServerProfile {
    HostSet hosts;
    /// Where the server may send a client instead.
    HostSet alternateHosts;
    /// PEM text; empty trusts the system's authorities.
    std::string rootCertificate;
    /// The key of envelopes, in XML key-value form.
    std::string publicKey;
    /// 16 decimal digits.
    std::string aesKey;
    std::string storeUrl;
    /// Seconds by which the server's clock readings, and so the dates it writes, were ahead of UTC when it wrote the
    /// profile; none from a server that did not say.
    std::optional<int64_t> utcOffset;

    /// Throws `std::runtime_error` with a line fit to show.
    static ServerProfile Load(const std::string& path);
    void Save(const std::string& path) const;
};

}  // namespace veltrune
