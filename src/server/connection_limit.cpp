#include "server/connection_limit.h"

#include <malloc.h>

#include <algorithm>
#include <array>

#include "engine/base/log.h"

namespace veltrune::server {
namespace {

/// For the database and its log, content being read, the listener and the log.
constexpr uint64_t kReservedDescriptors = 64;
constexpr size_t kMostConnections = 1024;
/// Below this many the memory of connections gone is left to the allocator.
constexpr size_t kTrimmedPeak = 64;
/// A player's client speaks at once, but a busy server may take a moment to hear it.
constexpr auto kNewTime = std::chrono::seconds(1);

}  // namespace

size_t ConnectionLimit::OverallFor(uint64_t descriptors) {
    return static_cast<size_t>(
        std::clamp<uint64_t>(descriptors - std::min(descriptors, kReservedDescriptors), 8, kMostConnections));
}

std::shared_ptr<ConnectionLimit::Slot> ConnectionLimit::Take(const std::string& address, std::function<void()> cut,
                                                             bool isHeard) {
    std::function<void()> cutOldest;
    std::shared_ptr<Slot> slot;
    {
        const std::scoped_lock lock(_mutex);
        size_t& held = _byAddress[address];
        if (held >= _perAddress) {
            // Turning the new one away would shut out every other player behind this address, who may be honest.
            const auto victim = Victim(address);
            if (victim == _waiting.end()) {
                if (_reported.insert("away " + address).second) {
                    Log::Warning("The server turns away connections from {}: all {} of its connections are working",
                                 address, held);
                }
                return nullptr;
            }
            if (_reported.insert("cut " + address).second) {
                Log::Warning(
                    "The server cuts the connections from {} that have waited longest, to let its new ones in: "
                    "it holds {} already",
                    address, held);
            }
            cutOldest = Unwait(victim);
        } else if (_open >= _overall) {
            const auto victim = Victim({});
            if (victim == _waiting.end()) {
                if (!std::exchange(_isFullReported, true)) {
                    Log::Warning("The server turns away connections: all {} are working", _open);
                }
                if (held == 0) _byAddress.erase(address);
                return nullptr;
            }
            cutOldest = Unwait(victim);
        }
        // A connection that is cut stays counted until it has closed, a moment later.
        ++held;
        _peak = std::max(_peak, ++_open);
        slot.reset(new Slot(*this, address));
        slot->_waiting =
            _waiting.insert(_waiting.end(), {slot.get(), std::move(cut), std::chrono::steady_clock::now(), isHeard});
        slot->_isWaiting = true;
    }
    if (cutOldest) cutOldest();
    return slot;
}

std::list<ConnectionLimit::Waiting>::iterator ConnectionLimit::Victim(const std::string& address) {
    // The oldest of each rank: silent for a second, waiting for a second, new and silent, new and waiting. One that
    // has said nothing for a second is held open on purpose.
    std::array<std::list<Waiting>::iterator, 4> oldest;
    oldest.fill(_waiting.end());
    const auto now = std::chrono::steady_clock::now();
    for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry) {
        if (!address.empty() && entry->slot->_address != address) continue;
        const size_t rank = (now - entry->since < kNewTime ? 2 : 0) + (entry->isHeard ? 1 : 0);
        if (rank == 0) return entry;
        if (oldest[rank] == _waiting.end()) oldest[rank] = entry;
    }
    for (const auto entry : oldest) {
        if (entry != _waiting.end()) return entry;
    }
    return _waiting.end();
}

std::function<void()> ConnectionLimit::Unwait(std::list<Waiting>::iterator victim) {
    std::function<void()> cut = std::move(victim->cut);
    victim->slot->_isWaiting = false;
    _waiting.erase(victim);
    return cut;
}

size_t ConnectionLimit::Open() const {
    const std::scoped_lock lock(_mutex);
    return _open;
}

void ConnectionLimit::Give(Slot& slot) {
    bool isTrimmed = false;
    {
        const std::scoped_lock lock(_mutex);
        if (slot._isWaiting) _waiting.erase(slot._waiting);
        const auto held = _byAddress.find(slot._address);
        const size_t left = --held->second;
        if (left == 0) _byAddress.erase(held);
        if (left < _perAddress / 2) {
            _reported.erase("away " + slot._address);
            _reported.erase("cut " + slot._address);
        }
        if (--_open < _overall / 2) _isFullReported = false;
        // A crowd of connections leaves the allocator holding their buffers; once most have gone, hand them back.
        if (_peak >= kTrimmedPeak && _open <= _peak / 4) {
            _peak = _open;
            isTrimmed = true;
        }
    }
    if (isTrimmed) malloc_trim(0);
}

ConnectionLimit::Slot::~Slot() { _limit.Give(*this); }

void ConnectionLimit::Slot::MarkHeard() {
    const std::scoped_lock lock(_limit._mutex);
    if (_isWaiting) _waiting->isHeard = true;
}

void ConnectionLimit::Slot::MarkBusy() {
    const std::scoped_lock lock(_limit._mutex);
    if (std::exchange(_isWaiting, false)) _limit._waiting.erase(_waiting);
}

}  // namespace veltrune::server
