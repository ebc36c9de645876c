#include "server/guards/reader_pace.h"

// The kernel's own header: the C library's lacks the count of bytes acknowledged.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

namespace veltrune::server {
namespace {

/// What the peer has acknowledged since the connection began; nothing when the socket cannot tell.
std::optional<uint64_t> Acknowledged(int descriptor) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return std::nullopt;
    if (length < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked) return std::nullopt;
    return info.tcpi_bytes_acked;
}

}  // namespace

ReaderPace::ReaderPace(int descriptor, size_t size)
    : _descriptor(descriptor), _size(size), _before(Acknowledged(descriptor)) {}

std::chrono::steady_clock::duration ReaderPace::LongestFor(size_t size) {
    return kGrace + std::chrono::seconds(size / kLeastRate + 1);
}

std::optional<uint64_t> ReaderPace::Counted() const {
    const std::optional<uint64_t> acknowledged = Acknowledged(_descriptor);
    if (!acknowledged || !_before) return std::nullopt;
    return *acknowledged > *_before ? *acknowledged - *_before : 0;
}

uint64_t ReaderPace::Taken() const { return Counted().value_or(0); }

bool ReaderPace::IsSlow() const {
    const std::optional<uint64_t> counted = Counted();
    if (!counted || *counted >= _size) return false;
    return *counted < static_cast<uint64_t>(std::chrono::duration<double>(Elapsed()).count() * kLeastRate);
}

ReaderPace::Verdict ReaderPace::Check() const {
    const std::optional<uint64_t> counted = Counted();
    // A socket that cannot tell is no sign of a slow reader: the deadline of the whole reply still bounds it.
    if (!counted) return Verdict::kTaking;
    const uint64_t taken = *counted;
    // Encryption makes what goes out a little longer than the reply.
    if (taken >= _size) return Verdict::kTaken;
    const auto late = Elapsed() - kGrace;
    if (late <= std::chrono::steady_clock::duration::zero()) return Verdict::kTaking;
    const auto owed = static_cast<uint64_t>(std::chrono::duration<double>(late).count() * kLeastRate);
    return taken < owed ? Verdict::kBehind : Verdict::kTaking;
}

}  // namespace veltrune::server
