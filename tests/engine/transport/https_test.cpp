/*
 * Times requests to a loopback server that stays silent, to show which time-out ends them. The
 * client's settings belong to the whole process, so the test saves them, lowers the general limit
 * to 200 ms and puts the old values back at the end.
 */
#include "engine/transport/https.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace veltrune {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Takes connections and never answers, as a server that hangs does.
class SilentListener {
public:
    SilentListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port was left at 0, so bind picks a free one, and getsockname reads it back. Nobody
        // calls accept: the system completes connections in the backlog, so a client connects and
        // then waits for bytes that do not come.
        const bool isListening = _socket >= 0 && bind(_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                                 listen(_socket, 8) == 0 &&
                                 getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        if (!isListening) throw std::runtime_error("no listener");
        _port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(_socket); }
    // A copy would close the same descriptor a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::string Url() const { return fmt::format("https://127.0.0.1:{}/", _port); }

private:
    int _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int _port = 0;
};

TEST(HttpsTest, ARequestsOwnTimeOutTakesThePlaceOfTheLimitOnSilence) {
    const https::Settings before = https::CurrentSettings();
    https::Settings quick = before;
    quick.timeout = 200ms;
    https::Configure(quick);
    const SilentListener listener;

    struct Case {
        std::optional<std::chrono::milliseconds> timeout;
        std::chrono::milliseconds atLeast, below;
    };
    // 1500 ms is the first case's upper bound and the second's lower one, so no single duration
    // satisfies both.
    const Case kCases[] = {{std::nullopt, 200ms, 1500ms}, {1500ms, 1500ms, 10s}};
    for (const Case& c : kCases) {
        const Clock::time_point start = Clock::now();
        const https::Response response = https::Send({.url = listener.Url(), .timeout = c.timeout});
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        const std::string label = c.timeout ? fmt::format("{} ms", c.timeout->count()) : "no time-out";
        EXPECT_EQ(response.failure, https::Failure::kTimeout) << label;
        EXPECT_GE(elapsed, c.atLeast) << label;
        EXPECT_LT(elapsed, c.below) << label;
    }
    https::Configure(before);
}

}  // namespace
}  // namespace veltrune
