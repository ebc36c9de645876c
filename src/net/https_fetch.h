#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/transport/https.h"

namespace veltrune {

/// A plain GET that runs beside the frames. Destroying it cancels it.
///
///     HttpsFetch fetch(url);
///     co_await Until([&] { return fetch.IsDone(); });
class HttpsFetch {
public:
    /// Without a time-out the transport's limit on silence holds.
    explicit HttpsFetch(std::string url, std::string userAgent = {},
                        std::optional<std::chrono::milliseconds> timeout = {});

    bool IsDone() const { return _isDone; }
    /// Only once `IsDone`.
    const https::Response& Result() const { return _response; }

private:
    https::Response _response;
    std::atomic<bool> _isDone = false;
    std::jthread _thread;
};

}  // namespace veltrune
