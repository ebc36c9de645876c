#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace veltrune::server {

/// Counts the open connections, overall and by address, so that no one address, nor all of them together, can take
/// every descriptor. Where one is over its share, a connection of its own gives way to the new one, never another
/// address's: players behind one router, or on one machine, are not shut out by one of them. Safe on any thread.
class ConnectionLimit {
    struct Waiting;

public:
    /// One open connection. Its place is given back when the last share of it goes.
    class Slot {
    public:
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        /// Its client has sent its first bytes. Until then it is the first to be cut to make room.
        void MarkHeard();
        /// From here on the connection is working for its client and is no longer cut to make room.
        void MarkBusy();

    private:
        friend class ConnectionLimit;
        Slot(ConnectionLimit& limit, std::string address) : _limit(limit), _address(std::move(address)) {}

        ConnectionLimit& _limit;
        const std::string _address;
        /// Its place among the connections that still wait for their request, oldest first.
        std::list<Waiting>::iterator _waiting;
        bool _isWaiting = false;
    };

    ConnectionLimit(size_t overall, size_t perAddress) : _overall(overall), _perAddress(perAddress) {}

    /// The most a process may hold with `descriptors` files open, leaving room for the database, the content and the
    /// listener's own.
    static size_t OverallFor(uint64_t descriptors);

    /// A place for a new connection from `address`, or null. When that address holds its share, the one of its own
    /// connections that has waited longest for its request is cut with its `cut`, to make room; when every place is
    /// taken, the one of any address. Those that have waited a second go first, those that have not sent a byte
    /// before the others; of the newer ones, those not heard from go first too, since a crowd that comes straight
    /// back makes them. When all are working, the new one is turned away. `isHeard`: its client has spoken already.
    std::shared_ptr<Slot> Take(const std::string& address, std::function<void()> cut, bool isHeard = false);

    size_t Open() const;

private:
    struct Waiting {
        Slot* slot;
        std::function<void()> cut;
        std::chrono::steady_clock::time_point since;
        bool isHeard = false;
    };

    void Give(Slot& slot);
    /// The connection to cut for a new one: of `address`, or of any when it is empty. Null when all are working.
    std::list<Waiting>::iterator Victim(const std::string& address);
    /// Takes it out of the waiting; its cut is for the caller to run, outside the lock.
    std::function<void()> Unwait(std::list<Waiting>::iterator victim);

    const size_t _overall;
    const size_t _perAddress;
    mutable std::mutex _mutex;
    size_t _open = 0;
    /// The most open since memory was last handed back.
    size_t _peak = 0;
    std::map<std::string, size_t> _byAddress;
    std::list<Waiting> _waiting;
    /// Addresses already reported as pressing on their share ("cut " or "away " before each), until they ease off.
    std::set<std::string> _reported;
    bool _isFullReported = false;
};

}  // namespace veltrune::server
