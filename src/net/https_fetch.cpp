#include "net/https_fetch.h"

#include "engine/runtime/background_work.h"

namespace veltrune {

HttpsFetch::HttpsFetch(std::string url, std::string userAgent, std::optional<std::chrono::milliseconds> timeout) {
    https::Request request{.url = std::move(url), .userAgent = std::move(userAgent), .timeout = timeout};
    _thread = std::jthread([this, request, outstanding = BackgroundWork()](std::stop_token stop) mutable {
        request.stop = std::move(stop);
        _response = https::Send(request);
        _isDone = true;
        outstanding.Finish();
    });
}

}  // namespace veltrune
