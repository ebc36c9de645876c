#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/base/json.h"
#include "engine/crypto/rsa_key.h"
#include "server/database.h"

namespace veltrune::server {

/// What one running server owns. Handlers take turns with it, so nothing here needs a lock; `Sign`, `OpenEnvelope` and
/// `IsDigestOf` use only the key and are safe on any thread at any time, and so is finding a `Service`, which is
/// itself only as safe as its class says.
class Context {
public:
    Context(const std::filesystem::path& databaseFile, std::filesystem::path contentFolder, crypto::RsaKey signingKey);

    /// Unix seconds by the machine's wall clock, for dates. Whoever runs the machine may set that clock at any moment.
    int64_t Now() const;
    /// Sets the date, as the machine's clock is set: whatever is timed goes on as it was.
    void SetNow(int64_t unixTime);
    /// Seconds on a clock that only runs forward, for every duration and for what came last: the date when the server
    /// started, then the machine's steady clock, so that across restarts it reads about as the dates do.
    int64_t SteadyNow() const;
    /// Time passes: the date and the steady clock move on together.
    void Advance(int64_t seconds);

    /// `{"r": Base64 of text, "h": its signature}`: the form of replies and of table entries.
    Json Sign(std::string_view text) const;
    /// The payload of a request envelope. Refuses one that is malformed or whose digest does not match.
    Json OpenEnvelope(std::string_view envelope) const;
    /// Whether the Base64 text is the payload's digest, encrypted for this server.
    bool IsDigestOf(std::string_view payload, std::string_view encryptedDigest) const;

    /// This server's one `T`, made on first use from `T(Context&)` or `T()`. For state that is not stored.
    template <class T>
    T& Service() {
        const std::scoped_lock lock(_servicesLock);
        std::shared_ptr<void>& service = _services[typeid(T)];
        if constexpr (std::is_constructible_v<T, Context&>) {
            if (!service) service = std::make_shared<T>(*this);
        } else {
            if (!service) service = std::make_shared<T>();
        }
        return *static_cast<T*>(service.get());
    }

    Database db;
    /// The server's share of the baked content: master rows, downloads and pages.
    const std::filesystem::path content;

private:
    crypto::RsaKey _key;
    /// Read beside the handlers, by calls that need no lock.
    std::atomic<int64_t> _clockOffset = 0;
    const int64_t _startDate;
    const std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    std::atomic<int64_t> _steadyOffset = 0;
    std::recursive_mutex _servicesLock;
    std::map<std::type_index, std::shared_ptr<void>> _services;
};

}  // namespace veltrune::server
