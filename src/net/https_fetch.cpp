/*
 * Runs one HTTPS request on its own thread and offers the response for polling, with a thread that
 * cannot start reported as a failed response.
 */
#include "net/https_fetch.h"

#include <fmt/format.h>

#include "engine/runtime/background_work.h"

namespace veltrune {

HttpsFetch::HttpsFetch(std::string url, std::string userAgent, std::optional<std::chrono::milliseconds> timeout) {
    https::Request request{.url = std::move(url), .userAgent = std::move(userAgent), .timeout = timeout};
    try {
        _thread = std::jthread([this, request, outstanding = BackgroundWork()](std::stop_token stop) mutable {
            request.stop = std::move(stop);
            _response = https::Send(request);
            // Set only after _response is complete: a caller that sees true may read the response
            // without a lock.
            _isDone = true;
            outstanding.Finish();
        });
    } catch (const std::system_error& error) {
        // As a request that failed: whoever waits for it hears so at once.
        _response = {.failure = https::Failure::kOther,
                     .error = fmt::format("no thread to send it on: {}", error.what())};
        _isDone = true;
    }
}

}  // namespace veltrune
