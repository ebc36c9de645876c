#pragma once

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
/// every descriptor. Safe on any thread.
class ConnectionLimit {
public:
    /// One open connection. Its place is given back when the last share of it goes.
    class Slot {
    public:
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        /// From here on the connection is working for its client and is no longer cut to make room.
        void MarkBusy();

    private:
        friend class ConnectionLimit;
        Slot(ConnectionLimit& limit, std::string address) : _limit(limit), _address(std::move(address)) {}

        ConnectionLimit& _limit;
        const std::string _address;
        /// Its place among the connections that still wait for their request, oldest first.
        std::list<std::pair<Slot*, std::function<void()>>>::iterator _waiting;
        bool _isWaiting = false;
    };

    ConnectionLimit(size_t overall, size_t perAddress) : _overall(overall), _perAddress(perAddress) {}

    /// The most a process may hold with `descriptors` files open, leaving room for the database, the content and the
    /// listener's own.
    static size_t OverallFor(uint64_t descriptors);

    /// A place for a new connection from `address`, or null when that address holds its share. When every place is
    /// taken, the connection that has waited longest for its request is cut with its `cut`, to make room; when all are
    /// working, the new one is turned away.
    std::shared_ptr<Slot> Take(const std::string& address, std::function<void()> cut);

    size_t Open() const;

private:
    void Give(Slot& slot);

    const size_t _overall;
    const size_t _perAddress;
    mutable std::mutex _mutex;
    size_t _open = 0;
    /// The most open since memory was last handed back.
    size_t _peak = 0;
    std::map<std::string, size_t> _byAddress;
    std::list<std::pair<Slot*, std::function<void()>>> _waiting;
    /// Addresses already reported as pressing on their share, until they ease off.
    std::set<std::string> _reported;
    bool _isFullReported = false;
};

}  // namespace veltrune::server
