#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace veltrune::server {

/// Whether the client of one reply takes it fast enough to keep its connection. After a grace it must have taken, on
/// average, at least the least rate since the reply began: one that reads a few bytes at a time, or none, would hold
/// its connection and the reply's memory for as long as the reply lasts. Counts what the client's system
/// acknowledged, since the server's own buffers take much of a reply at once.
class ReaderPace {
public:
    /// Long enough for a slow start; the client itself gives up after as long a silence.
    static constexpr auto kGrace = std::chrono::seconds(10);
    /// Bytes a second: 128 kbit/s, below a poor mobile line, which brings a 1 MiB table in about 64 s.
    static constexpr uint64_t kLeastRate = 16 << 10;

    /// The reply of `size` bytes goes out on the open TCP socket `descriptor`.
    ReaderPace(int descriptor, size_t size);

    /// The longest that the whole reply may take.
    static std::chrono::steady_clock::duration LongestFor(size_t size);

    enum class Verdict { kTaking, kTaken, kBehind };
    Verdict Check() const;
    /// Whether it has taken less than the least rate since the reply began, grace or not: while others wait for its
    /// place, a reader this slow is not being served but holding on.
    bool IsSlow() const;
    /// What the client has taken of the reply so far.
    uint64_t Taken() const;
    std::chrono::steady_clock::duration Elapsed() const { return std::chrono::steady_clock::now() - _start; }

private:
    std::optional<uint64_t> Counted() const;

    const int _descriptor;
    const uint64_t _size;
    const std::optional<uint64_t> _before;
    const std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace veltrune::server
