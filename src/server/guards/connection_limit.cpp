#include "server/guards/connection_limit.h"

#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>

#include "engine/base/log.h"

namespace veltrune::server {
namespace {

using Clock = std::chrono::steady_clock;

/// For the database and its log, content being read, the listener and the log.
constexpr uint64_t kReservedDescriptors = 64;
constexpr size_t kFewestConnections = 8;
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
/// Of one address's list, the oldest this many are looked at, and the system asked about, when one must give way.
constexpr size_t kCandidates = 16;
/// Addresses, holding most first, asked for one to give way to a newcomer of an address holding fewer.
constexpr size_t kAddressesAsked = 4;
/// A player keeps one relay and one presence socket, and a newer one closes the older; this leaves room for the
/// moment between.
constexpr size_t kKnownPerAccount = 4;

Clock::rep Ticks(Clock::time_point time) { return time.time_since_epoch().count(); }

}  // namespace

size_t ConnectionLimit::OverallFor(uint64_t descriptors) {
    return static_cast<size_t>(
        std::max<uint64_t>(descriptors - std::min(descriptors, kReservedDescriptors), kFewestConnections));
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
        if (held.Total() == 0) _byAddress.erase(address);
    };
    const bool isPlaced = held.placed < _shares.perAddress;
    // Beside a full door, whether it is a player's shows when it has finished its handshake.
    const bool isOnTrial = !isPlaced && held.atDoor >= _shares.atDoor;
    if (!isPlaced) Report(isOnTrial ? "trial" : "door", address);
    Entry entry{.slot = nullptr, .since = Clock::now(), .socket = socket};
    entry.progress = ProgressOf(entry);
    if (_open >= _shares.overall) {
        const auto [list, victim] = RoomVictim(address, isOnTrial, entry.progress != Progress::kSilent);
        if (!list) {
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
        gaveWay = Unlist(*list, victim);
    }
    // A connection that is cut stays counted until it has closed, a moment later.
    Count(address, held, isPlaced ? &Held::placed : isOnTrial ? &Held::onTrial : &Held::atDoor, true);
    _peak = std::max(_peak, ++_open);
    std::shared_ptr<Slot> slot(new Slot(*this, address));
    slot->_held = &held;
    slot->_cut = std::move(cut);
    slot->_isPlaced = isPlaced;
    slot->_isOnTrial = isOnTrial;
    List(*slot, isPlaced ? held.placedList : isOnTrial ? held.trialList : held.doorList, std::move(entry));
    return slot;
}

std::pair<ConnectionLimit::Entries*, ConnectionLimit::Entries::iterator> ConnectionLimit::RoomVictim(
    const std::string& address, bool isOnTrial, bool isHeard) {
    Held& own = _byAddress[address];
    // Beside a full door, one takes the place of its own address's that has come least far on trial: so a crowd
    // larger than the server's room that is silent, or sends a byte, cuts only its own, and a player's client, whose
    // hello comes whole at once, outlasts them.
    if (isOnTrial) {
        const auto victim = TrialPlaceFor(own);
        if (victim == own.trialList.end()) return {};
        return {&own.trialList, victim};
    }
    // One that would only wait at the door, silent, is no reason to cut another address's.
    if (own.placed >= _shares.perAddress && !isHeard) return {};
    // The addresses that hold most give way first, whatever the age of what they hold: a crowd over a few addresses
    // that retakes each place the moment it frees takes none from an address that holds few.
    size_t asked = 0;
    for (auto most = _byTotal.rbegin(); most != _byTotal.rend() && asked < kAddressesAsked; ++most, ++asked) {
        if (most->first < own.Total() + 2) break;
        Held& other = _byAddress.at(most->second);
        if (const auto found = LeastFar(other); found.first) {
            if (_reported.insert("most " + most->second).second) {
                Log::Warning(
                    "The server cuts the connections from {}, which holds {}, to let in those of addresses "
                    "that hold fewer",
                    most->second, most->first);
            }
            return found;
        }
        // A player's relay and presence sockets are idle by nature: they give way only when their address holds more
        // than an even share of the room, as accounts that keep their sockets open over a few addresses do.
        if (most->first * _byAddress.size() <= _shares.overall) continue;
        if (const auto known = IdlestKnown(other, {}); known != other.knownList.end()) return {&other.knownList, known};
    }
    // An address that holds about as many as any other has its share: one more of it would only take the place of
    // another just like it, and a crowd that came straight back would have a handshake made for each of its
    // connections each second. Only an idle known socket of its own gives way to it.
    if (_byTotal.empty() || own.Total() < _byTotal.rbegin()->first) return {};
    const auto known = IdlestKnown(own, kWaitingTime);
    if (known == own.knownList.end()) return {};
    return {&own.knownList, known};
}

std::pair<ConnectionLimit::Entries*, ConnectionLimit::Entries::iterator> ConnectionLimit::LeastFar(Held& held) {
    // Whatever their age: a crowd that retakes each place the moment it frees would game a waiting time. A reply that
    // goes out is never cut for another address.
    std::pair<Entries*, Entries::iterator> best{};
    Rank bestRank = Rank::kNone;
    for (Entries* list : {&held.doorList, &held.trialList, &held.placedList}) {
        size_t looked = 0;
        for (auto entry = list->begin(); entry != list->end() && looked < kCandidates; ++entry, ++looked) {
            const Progress progress = ProgressOf(*entry);
            Rank rank = Rank::kNone;
            if (list != &held.placedList) {
                rank = progress == Progress::kSilent  ? Rank::kSilentAtDoor
                       : progress == Progress::kBegun ? Rank::kBegunAtDoor
                                                      : Rank::kFurtherAtDoor;
            } else if (progress == Progress::kSilent) {
                rank = Rank::kSilent;
            } else if (!entry->isIdle) {
                rank = Rank::kStopped;
            }
            if (rank == Rank::kSilentAtDoor) return {list, entry};
            // Each list is in the order of `since`: the first of a rank is the oldest of it.
            if (rank < bestRank) {
                best = {list, entry};
                bestRank = rank;
            }
        }
    }
    return best;
}

ConnectionLimit::Entries::iterator ConnectionLimit::IdlestKnown(Held& held, Clock::duration idleFor) {
    const Clock::rep latest = Ticks(Clock::now() - idleFor);
    auto best = held.knownList.end();
    std::pair<size_t, Clock::rep> bestKey{};
    for (auto entry = held.knownList.begin(); entry != held.knownList.end(); ++entry) {
        const Slot& slot = *entry->slot;
        const Clock::rep activeAt = slot._activeAt.load(std::memory_order_relaxed);
        if (activeAt > latest) continue;
        const auto account = _byAccount.find(slot._account);
        // More sockets of its account first, then the one idle longest.
        const std::pair<size_t, Clock::rep> key{account == _byAccount.end() ? 0 : account->second.size(), -activeAt};
        if (best == held.knownList.end() || key > bestKey) {
            best = entry;
            bestKey = key;
        }
    }
    return best;
}

ConnectionLimit::Entries::iterator ConnectionLimit::DoorPlaceFor(Held& held) {
    // To one that has finished its handshake gives way the oldest at the door that has made no step in the waiting
    // time, else the oldest that began its hello, or sent it, and stopped there (a player's client finishes its
    // handshake in moments), else a silent one (a player's on a line slow to start, perhaps), else one that has not
    // sent its request yet (a player's sends it as its handshake ends). One whose request is in waits for its turn
    // and never gives way here. It runs once for each handshake finished on trial, not for each connection that comes.
    enum class DoorRank { kStopped, kSilent, kShaken, kNone };
    auto best = held.doorList.end();
    DoorRank bestRank = DoorRank::kNone;
    const auto now = Clock::now();
    for (auto entry = held.doorList.begin(); entry != held.doorList.end(); ++entry) {
        if (entry->isAsking) continue;
        // The list is in the order of `since`: the first one that has waited the waiting time is the oldest such.
        if (now - entry->since >= kWaitingTime) return entry;
        const Progress progress = ProgressOf(*entry);
        const DoorRank rank = progress == Progress::kSilent   ? DoorRank::kSilent
                              : progress == Progress::kShaken ? DoorRank::kShaken
                                                              : DoorRank::kStopped;
        if (rank < bestRank) {
            best = entry;
            bestRank = rank;
        }
    }
    return best;
}

ConnectionLimit::Entries::iterator ConnectionLimit::TrialPlaceFor(Held& held) {
    // The oldest that began its hello and stopped (a player's client sends it whole), else the oldest silent one. One
    // whose hello is whole may be a player's whose handshake is under way.
    auto silent = held.trialList.end();
    size_t looked = 0;
    for (auto entry = held.trialList.begin(); entry != held.trialList.end() && looked < kCandidates;
         ++entry, ++looked) {
        const Progress progress = ProgressOf(*entry);
        if (progress == Progress::kBegun) return entry;
        if (progress == Progress::kSilent && silent == held.trialList.end()) silent = entry;
    }
    return silent;
}

std::pair<ConnectionLimit::Entries*, ConnectionLimit::Entries::iterator> ConnectionLimit::PlaceVictim(Held& held) {
    const auto now = Clock::now();
    auto patient = held.placedList.end();
    for (auto entry = held.placedList.begin(); entry != held.placedList.end(); ++entry) {
        // The list is in the order of `since`: the young ones at its end are not asked about.
        if (now - entry->since < kWaitingTime) break;
        if (!IsHeard(*entry)) return {&held.placedList, entry};
        if (patient == held.placedList.end() && IsLong(*entry, now)) patient = entry;
    }
    if (patient != held.placedList.end()) return {&held.placedList, patient};
    const auto known = IdlestKnown(held, kWaitingTime);
    if (known == held.knownList.end()) return {};
    return {&held.knownList, known};
}

void ConnectionLimit::Restart(Slot& slot) {
    // At the door the waiting time runs from its last step: a line slow to start, or a busy server, is no reason to
    // cut one that is on its way. The list stays in the order of `since`.
    if (slot._isPlaced) return;
    slot._entry->since = Clock::now();
    slot._list->splice(slot._list->end(), *slot._list, slot._entry);
}

bool ConnectionLimit::Acquit(Slot& slot, std::function<void()>& gaveWay) {
    Held& held = *slot._held;
    if (held.atDoor >= _shares.atDoor) {
        const auto victim = DoorPlaceFor(held);
        if (victim == held.doorList.end()) return false;
        gaveWay = Unlist(held.doorList, victim);
    }
    Count(slot._address, held, &Held::onTrial, false);
    Count(slot._address, held, &Held::atDoor, true);
    slot._isOnTrial = false;
    held.doorList.splice(held.doorList.end(), *slot._list, slot._entry);
    slot._list = &held.doorList;
    return true;
}

ConnectionLimit::Progress ConnectionLimit::ProgressOf(Entry& entry) {
    if (entry.isLooked || entry.progress >= Progress::kHello || entry.socket < 0) return entry.progress;
    // The system knows before the connection's own thread has had its turn to look.
    int waitingBytes = 0;
    if (ioctl(entry.socket, FIONREAD, &waitingBytes) != 0 || waitingBytes <= 0) return entry.progress;
    entry.progress = Progress::kBegun;
    std::array<unsigned char, kRecordHead> head{};
    const ssize_t got = recv(entry.socket, head.data(), head.size(), MSG_PEEK | MSG_DONTWAIT);
    if (got == static_cast<ssize_t>(head.size()) && head[0] == kHandshakeRecord &&
        static_cast<size_t>(waitingBytes) >= head.size() + (size_t{head[3]} << 8 | head[4])) {
        entry.progress = Progress::kHello;
    }
    return entry.progress;
}

bool ConnectionLimit::IsLong(const Entry& entry, Clock::time_point now) {
    if (!entry.isIdle) return now - entry.since >= kWaitingTime;
    return now - entry.since >= kReplyingTime && entry.isIdle();
}

void ConnectionLimit::Admit(const std::string& address, std::vector<std::function<void()>>& cuts) {
    const auto found = _byAddress.find(address);
    if (found == _byAddress.end() || found->second.atDoor == 0) return;
    Held& held = found->second;
    std::vector<Entries::iterator> asking;
    for (auto entry = held.doorList.begin(); entry != held.doorList.end(); ++entry) {
        if (entry->isAsking) asking.push_back(entry);
    }
    for (const auto entry : asking) {
        if (held.placed >= _shares.perAddress) {
            const auto [list, victim] = PlaceVictim(held);
            if (!list) return;
            if (_reported.insert("cut " + address).second) {
                Log::Warning(
                    "The server cuts the connections from {} that have waited longest, to let its new ones in: "
                    "it holds {} already",
                    address, held.placed);
            }
            cuts.push_back(Unlist(*list, victim));
        }
        Count(address, held, &Held::atDoor, false);
        Count(address, held, &Held::placed, true);
        Slot& slot = *entry->slot;
        slot._isPlaced = true;
        entry->progress = Progress::kShaken;
        entry->isLooked = true;
        entry->since = Clock::now();
        // The list stays in the order of `since`.
        held.placedList.splice(held.placedList.end(), held.doorList, entry);
        slot._list = &held.placedList;
    }
}

void ConnectionLimit::List(Slot& slot, Entries& list, Entry entry) {
    if (slot.IsListed()) slot._list->erase(slot._entry);
    entry.slot = &slot;
    slot._entry = list.insert(list.end(), std::move(entry));
    slot._list = &list;
}

std::function<void()> ConnectionLimit::Unlist(Entries& list, Entries::iterator victim) {
    Slot& slot = *victim->slot;
    std::function<void()> cut = std::exchange(slot._cut, nullptr);
    slot._list = nullptr;
    list.erase(victim);
    ForgetAccount(slot);
    return cut;
}

void ConnectionLimit::ForgetAccount(Slot& slot) {
    const auto account = _byAccount.find(slot._account);
    if (account == _byAccount.end()) return;
    std::erase(account->second, &slot);
    if (account->second.empty()) _byAccount.erase(account);
}

std::function<void()> ConnectionLimit::Know(Slot& slot, uint32_t account) {
    slot._account = account;
    slot._activeAt.store(Ticks(Clock::now()), std::memory_order_relaxed);
    List(slot, slot._held->knownList, {.since = Clock::now(), .socket = -1, .isLooked = true});
    std::list<Slot*>& sockets = _byAccount[account];
    sockets.push_back(&slot);
    if (sockets.size() <= kKnownPerAccount) return nullptr;
    Slot& oldest = *sockets.front();
    if (!oldest.IsListed()) return nullptr;
    Log::Warning("The server cuts the oldest socket of player {}: it keeps {} at most", account, kKnownPerAccount);
    return Unlist(*oldest._list, oldest._entry);
}

void ConnectionLimit::Count(const std::string& address, Held& held, size_t Held::* count, bool isUp) {
    const size_t before = held.Total();
    held.*count += isUp ? 1 : -1;
    if (before > 0) _byTotal.erase({before, address});
    if (held.Total() > 0) _byTotal.emplace(held.Total(), address);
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
        Held& held = *slot._held;
        if (slot.IsListed()) Unlist(*slot._list, slot._entry);
        ForgetAccount(slot);
        Count(slot._address, held,
              slot._isPlaced    ? &Held::placed
              : slot._isOnTrial ? &Held::onTrial
                                : &Held::atDoor,
              false);
        if (held.placed < _shares.perAddress / 2) {
            for (const char* what : {"away ", "cut ", "door ", "trial ", "most "})
                _reported.erase(what + slot._address);
        }
        if (held.Total() == 0) {
            _byAddress.erase(slot._address);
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
    if (!IsListed()) return;
    _entry->progress = std::max(ProgressOf(*_entry), Progress::kBegun);
    _entry->isLooked = true;
    _limit.Restart(*this);
}

bool ConnectionLimit::Slot::MarkShaken() {
    std::function<void()> gaveWay;
    {
        const std::scoped_lock lock(_limit._mutex);
        if (!IsListed()) return true;
        _entry->progress = Progress::kShaken;
        _entry->isLooked = true;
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
        if (!_isPlaced && IsListed()) {
            _entry->isAsking = true;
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
    if (!IsListed()) return;
    _list->erase(_entry);
    _list = nullptr;
}

void ConnectionLimit::Slot::MarkKnown(uint32_t account) {
    std::function<void()> gaveWay;
    {
        const std::scoped_lock lock(_limit._mutex);
        // One that was cut has nothing left to give way with, and one known already keeps its account.
        if (!_isPlaced || !_cut || _account != 0) return;
        gaveWay = _limit.Know(*this, account);
    }
    if (gaveWay) gaveWay();
}

void ConnectionLimit::Slot::MarkActive() { _activeAt.store(Ticks(Clock::now()), std::memory_order_relaxed); }

void ConnectionLimit::Slot::MarkReplying(std::function<bool()> isIdle) {
    const std::scoped_lock lock(_limit._mutex);
    // One that was cut has nothing left to give way with.
    if (!_isPlaced || !_cut) return;
    _limit.List(*this, _held->placedList,
                {.since = Clock::now(),
                 .socket = -1,
                 .progress = Progress::kShaken,
                 .isLooked = true,
                 .isIdle = std::move(isIdle)});
}

}  // namespace veltrune::server
