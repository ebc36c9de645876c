#include "server/connection_limit.h"

#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/log.h"

namespace veltrune::server {
namespace {

using Clock = std::chrono::steady_clock;

/// For the database and its log, content being read, the listener and the log.
constexpr uint64_t kReservedDescriptors = 64;
constexpr size_t kMostConnections = 1024;
/// Below this many the memory of connections gone is left to the allocator.
constexpr size_t kTrimmedPeak = 64;
/// A player's client speaks at once, and sends its request as soon as it has its answer, but a busy server may take a
/// moment to hear it: one that has said nothing, or not its whole request, in this time gives way to one that has.
constexpr auto kWaitingTime = std::chrono::seconds(1);
/// A reply whose reader is this far behind, or holds on after it has all of it, gives way.
constexpr auto kReplyingTime = std::chrono::seconds(5);
/// The head of a record of the transport's security: its kind, its version and the length of what follows.
constexpr size_t kRecordHead = 5;
constexpr unsigned char kHandshakeRecord = 0x16;

}  // namespace

size_t ConnectionLimit::OverallFor(uint64_t descriptors) {
    return static_cast<size_t>(
        std::clamp<uint64_t>(descriptors - std::min(descriptors, kReservedDescriptors), 8, kMostConnections));
}

std::shared_ptr<ConnectionLimit::Slot> ConnectionLimit::Take(const std::string& address, std::function<void()> cut,
                                                             int socket) {
    std::function<void()> gaveWay;
    std::shared_ptr<Slot> slot = TakeLocked(address, std::move(cut), socket, gaveWay);
    if (gaveWay) gaveWay();
    return slot;
}

std::shared_ptr<ConnectionLimit::Slot> ConnectionLimit::TakeLocked(const std::string& address,
                                                                   std::function<void()> cut, int socket,
                                                                   std::function<void()>& gaveWay) {
    const std::scoped_lock lock(_mutex);
    Held& held = _byAddress[address];
    const auto forget = [&] {
        if (held.placed == 0 && held.atDoor == 0 && held.onTrial == 0) _byAddress.erase(address);
    };
    const bool isPlaced = held.placed < _shares.perAddress;
    // Beside a full door, whether it is a player's shows when it has finished its handshake.
    const bool isOnTrial = !isPlaced && held.atDoor >= _shares.atDoor;
    if (!isPlaced) Report(isOnTrial ? "trial" : "door", address);
    Waiting entry{.slot = nullptr, .since = Clock::now(), .socket = socket};
    entry.progress = ProgressOf(entry);
    if (_open >= _shares.overall) {
        // One that would only wait, silent or on trial, is no reason to cut another address's; the one that gives way
        // frees a descriptor too.
        auto victim =
            isPlaced || (!isOnTrial && entry.progress != Progress::kSilent) ? DoorVictim({}, true) : _waiting.end();
        // Beside a full door, one takes the place of its own address's that has come least far on trial: so a crowd
        // larger than the server's room that is silent, or sends a byte, cuts only its own, and a player's client,
        // whose hello comes whole at once, outlasts them.
        if (isOnTrial) victim = TrialPlaceFor(address);
        if (victim == _waiting.end()) {
            if (isOnTrial) {
                if (_reported.insert("away " + address).second) {
                    Log::Warning(
                        "The server turns away connections from {}: all {} of its places are taken and {} more wait",
                        address, held.placed, held.atDoor + held.onTrial);
                }
            } else if (!std::exchange(_isFullReported, true)) {
                Log::Warning("The server turns away connections: all {} are working", _open);
            }
            forget();
            return nullptr;
        }
        gaveWay = Unwait(victim);
    }
    // A connection that is cut stays counted until it has closed, a moment later.
    ++(isPlaced ? held.placed : isOnTrial ? held.onTrial : held.atDoor);
    _peak = std::max(_peak, ++_open);
    std::shared_ptr<Slot> slot(new Slot(*this, address));
    slot->_cut = std::move(cut);
    entry.slot = slot.get();
    slot->_waiting = _waiting.insert(_waiting.end(), std::move(entry));
    slot->_isWaiting = true;
    slot->_isPlaced = isPlaced;
    slot->_isOnTrial = isOnTrial;
    return slot;
}

std::list<ConnectionLimit::Waiting>::iterator ConnectionLimit::DoorPlaceFor(const std::string& address) {
    // To one that has finished its handshake gives way the oldest at the door that has made no step in the waiting
    // time, else the oldest of the lowest rank: one that began its hello, or sent it, and stopped there (a player's
    // client finishes its handshake in moments), else a silent one (a player's on a line slow to start, perhaps), else
    // one that has not sent its request yet (a player's sends it as its handshake ends). One whose request is in
    // waits for its turn and never gives way here. It runs once for each handshake finished on trial, not for each
    // connection that comes.
    std::array<std::list<Waiting>::iterator, 3> oldest;
    oldest.fill(_waiting.end());
    const auto now = Clock::now();
    for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry) {
        const Slot& slot = *entry->slot;
        if (slot._address != address || slot._isPlaced || slot._isOnTrial || entry->isAsking) continue;
        // The list is in the order of `since`: the first one that has waited the waiting time is the oldest such.
        if (now - entry->since >= kWaitingTime) return entry;
        const Progress progress = ProgressOf(*entry);
        const size_t rank = progress == Progress::kSilent ? 1 : progress == Progress::kShaken ? 2 : 0;
        if (oldest[rank] == _waiting.end()) oldest[rank] = entry;
    }
    for (const auto entry : oldest) {
        if (entry != _waiting.end()) return entry;
    }
    return _waiting.end();
}

std::list<ConnectionLimit::Waiting>::iterator ConnectionLimit::TrialPlaceFor(const std::string& address) {
    // The oldest that began its hello and stopped (a player's client sends it whole), else the oldest silent one. One
    // whose hello is whole may be a player's whose handshake is under way.
    auto silent = _waiting.end();
    for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry) {
        if (entry->slot->_address != address || !entry->slot->_isOnTrial) continue;
        const Progress progress = ProgressOf(*entry);
        if (progress == Progress::kBegun) return entry;
        if (progress == Progress::kSilent && silent == _waiting.end()) silent = entry;
    }
    return silent;
}

void ConnectionLimit::Restart(Slot& slot) {
    // At the door the waiting time runs from its last step: a line slow to start, or a busy server, is no reason to
    // cut one that is on its way. The list stays in the order of `since`.
    if (slot._isPlaced) return;
    slot._waiting->since = Clock::now();
    _waiting.splice(_waiting.end(), _waiting, slot._waiting);
}

bool ConnectionLimit::Acquit(Slot& slot, std::function<void()>& gaveWay) {
    Held& held = _byAddress[slot._address];
    if (held.atDoor >= _shares.atDoor) {
        const auto victim = DoorPlaceFor(slot._address);
        if (victim == _waiting.end()) return false;
        gaveWay = Unwait(victim);
    }
    --held.onTrial;
    ++held.atDoor;
    slot._isOnTrial = false;
    return true;
}

ConnectionLimit::Progress ConnectionLimit::ProgressOf(Waiting& waiting) {
    if (waiting.isLooked || waiting.progress >= Progress::kHello || waiting.socket < 0) return waiting.progress;
    // The system knows before the connection's own thread has had its turn to look.
    int waitingBytes = 0;
    if (ioctl(waiting.socket, FIONREAD, &waitingBytes) != 0 || waitingBytes <= 0) return waiting.progress;
    waiting.progress = Progress::kBegun;
    std::array<unsigned char, kRecordHead> head{};
    const ssize_t got = recv(waiting.socket, head.data(), head.size(), MSG_PEEK | MSG_DONTWAIT);
    if (got == static_cast<ssize_t>(head.size()) && head[0] == kHandshakeRecord &&
        static_cast<size_t>(waitingBytes) >= head.size() + (size_t{head[3]} << 8 | head[4])) {
        waiting.progress = Progress::kHello;
    }
    return waiting.progress;
}

bool ConnectionLimit::IsLong(const Waiting& waiting, Clock::time_point now) {
    if (!waiting.isIdle) return now - waiting.since >= kWaitingTime;
    return now - waiting.since >= kReplyingTime && waiting.isIdle();
}

std::list<ConnectionLimit::Waiting>::iterator ConnectionLimit::PlaceVictim(const std::string& address) {
    const auto now = Clock::now();
    auto patient = _waiting.end();
    for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry) {
        if (entry->slot->_address != address || !entry->slot->_isPlaced) continue;
        // The list is in the order of `since`: the young ones at its end are not asked about.
        if (now - entry->since < kWaitingTime) break;
        if (!IsHeard(*entry)) {
            return entry;
        } else if (patient == _waiting.end() && IsLong(*entry, now)) {
            patient = entry;
        }
    }
    return patient;
}

std::list<ConnectionLimit::Waiting>::iterator ConnectionLimit::DoorVictim(const std::string& address,
                                                                          bool isAnyPlaced) {
    // The oldest of each rank: silent at the door, begun and stopped at the door, silent for a second, waiting long,
    // further along at the door, new and silent. One that has spoken and only just begun is never cut for another, nor
    // one whose reply goes out: each address may keep its own.
    std::array<std::list<Waiting>::iterator, 6> oldest;
    oldest.fill(_waiting.end());
    const auto now = Clock::now();
    for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry) {
        if (!address.empty() && entry->slot->_address != address) continue;
        const Progress progress = ProgressOf(*entry);
        const auto age = now - entry->since;
        size_t rank = oldest.size();
        if (!entry->slot->_isPlaced) {
            if (progress == Progress::kSilent) {
                rank = 0;
            } else if (isAnyPlaced) {
                rank = progress == Progress::kBegun ? 1 : 4;
            }
        } else if (isAnyPlaced) {
            if (progress == Progress::kSilent) {
                rank = age >= kWaitingTime ? 2 : 5;
            } else if (!entry->isIdle && IsLong(*entry, now)) {
                rank = 3;
            }
        }
        if (rank == 0) return entry;
        if (rank < oldest.size() && oldest[rank] == _waiting.end()) oldest[rank] = entry;
    }
    for (const auto entry : oldest) {
        if (entry != _waiting.end()) return entry;
    }
    return _waiting.end();
}

void ConnectionLimit::Admit(const std::string& address, std::vector<std::function<void()>>& cuts) {
    const auto held = _byAddress.find(address);
    if (held == _byAddress.end() || held->second.atDoor == 0) return;
    std::vector<std::list<Waiting>::iterator> spoken;
    for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry) {
        if (entry->slot->_address == address && !entry->slot->_isPlaced && entry->isAsking) spoken.push_back(entry);
    }
    for (const auto entry : spoken) {
        if (held->second.placed >= _shares.perAddress) {
            const auto victim = PlaceVictim(address);
            if (victim == _waiting.end()) return;
            if (_reported.insert("cut " + address).second) {
                Log::Warning(
                    "The server cuts the connections from {} that have waited longest, to let its new ones in: "
                    "it holds {} already",
                    address, held->second.placed);
            }
            cuts.push_back(Unwait(victim));
        }
        --held->second.atDoor;
        ++held->second.placed;
        entry->slot->_isPlaced = true;
        entry->progress = Progress::kShaken;
        entry->isLooked = true;
        entry->since = Clock::now();
        // The list stays in the order of `since`.
        _waiting.splice(_waiting.end(), _waiting, entry);
    }
}

std::function<void()> ConnectionLimit::Unwait(std::list<Waiting>::iterator victim) {
    std::function<void()> cut = std::exchange(victim->slot->_cut, nullptr);
    victim->slot->_isWaiting = false;
    _waiting.erase(victim);
    return cut;
}

void ConnectionLimit::Report(const std::string& what, const std::string& address) {
    if (!_reported.insert(what + " " + address).second) return;
    if (what == "door") {
        Log::Warning("Connections from {} wait at the door until one of its {} places is free", address,
                     _shares.perAddress);
    } else if (what == "trial") {
        Log::Warning("The server holds new connections from {} beside its full door until their handshakes are done",
                     address);
    }
}

size_t ConnectionLimit::Open() const {
    const std::scoped_lock lock(_mutex);
    return _open;
}

void ConnectionLimit::Give(Slot& slot) {
    bool isTrimmed = false;
    std::vector<std::function<void()>> cuts;
    {
        const std::scoped_lock lock(_mutex);
        if (slot._isWaiting) _waiting.erase(slot._waiting);
        const auto held = _byAddress.find(slot._address);
        --(slot._isPlaced ? held->second.placed : slot._isOnTrial ? held->second.onTrial : held->second.atDoor);
        if (held->second.placed < _shares.perAddress / 2) {
            for (const char* what : {"away ", "cut ", "door ", "trial "}) _reported.erase(what + slot._address);
        }
        if (held->second.placed == 0 && held->second.atDoor == 0 && held->second.onTrial == 0) {
            _byAddress.erase(held);
        } else if (slot._isPlaced) {
            Admit(slot._address, cuts);
        }
        if (--_open < _shares.overall / 2) _isFullReported = false;
        // A crowd of connections leaves the allocator holding their buffers; once most have gone, hand them back.
        if (_peak >= kTrimmedPeak && _open <= _peak / 4) {
            _peak = _open;
            isTrimmed = true;
        }
    }
    for (const std::function<void()>& each : cuts) each();
    if (isTrimmed) malloc_trim(0);
}

ConnectionLimit::Slot::~Slot() { _limit.Give(*this); }

void ConnectionLimit::Slot::MarkHeard() {
    const std::scoped_lock lock(_limit._mutex);
    if (!_isWaiting) return;
    _waiting->progress = std::max(ProgressOf(*_waiting), Progress::kBegun);
    _waiting->isLooked = true;
    _limit.Restart(*this);
}

bool ConnectionLimit::Slot::MarkShaken() {
    std::function<void()> gaveWay;
    {
        const std::scoped_lock lock(_limit._mutex);
        if (!_isWaiting) return true;
        _waiting->progress = Progress::kShaken;
        _waiting->isLooked = true;
        if (_isOnTrial && !_limit.Acquit(*this, gaveWay)) return false;
        _limit.Restart(*this);
    }
    if (gaveWay) gaveWay();
    return true;
}

bool ConnectionLimit::Slot::Place() {
    std::vector<std::function<void()>> cuts;
    bool isPlaced = false;
    {
        const std::scoped_lock lock(_limit._mutex);
        if (!_isPlaced && _isWaiting) {
            _waiting->isAsking = true;
            _limit.Admit(_address, cuts);
        }
        isPlaced = _isPlaced;
    }
    for (const std::function<void()>& each : cuts) each();
    return isPlaced;
}

bool ConnectionLimit::Slot::IsPlaced() const {
    const std::scoped_lock lock(_limit._mutex);
    return _isPlaced;
}

void ConnectionLimit::Slot::MarkBusy() {
    const std::scoped_lock lock(_limit._mutex);
    if (std::exchange(_isWaiting, false)) _limit._waiting.erase(_waiting);
}

void ConnectionLimit::Slot::MarkReplying(std::function<bool()> isIdle) {
    const std::scoped_lock lock(_limit._mutex);
    // One that was cut has nothing left to give way with.
    if (!_isPlaced || !_cut) return;
    if (_isWaiting) _limit._waiting.erase(_waiting);
    _waiting = _limit._waiting.insert(_limit._waiting.end(), {.slot = this,
                                                              .since = Clock::now(),
                                                              .socket = -1,
                                                              .progress = Progress::kShaken,
                                                              .isLooked = true,
                                                              .isIdle = std::move(isIdle)});
    _isWaiting = true;
}

}  // namespace veltrune::server
