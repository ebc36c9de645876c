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
#include <vector>

namespace veltrune::server {

/// Counts the open connections, overall and by address, so that no one address, nor all of them together, can take
/// every descriptor, and so that players behind one router, or on one machine, are not shut out by one of them.
///
/// Each address has its share of places. A connection that comes when its address's places are all taken waits
/// at the door: it takes nobody's place until its client has sent its whole request. Then it takes the place of the
/// address's connection that has waited longest for its request, silent ones first, but only of one that has waited
/// longer than a client that means to be served does, or of a reply that its reader holds on to; until there is
/// such a one it waits its turn. So a crowd that never finishes a request takes nobody's place, and no crowd can cut a
/// call that is being handled, nor one that has only just begun.
///
/// When the door is full too, a newcomer waits on trial beside it, as many as the server has room for, for as long as
/// any connection may take to finish its handshake. Only one that has finished it takes a door place: of the oldest
/// there that has made no step in the waiting time, else of one that has come less far, one that began its hello, or
/// sent it, and stopped, else a silent one, else one that has not sent its request yet. So a crowd that comes straight
/// back, silent, after a byte or after a whole hello, takes no door place from the newcomers of its address while the
/// server has room for it and them; one that finishes its handshakes and stops races them for the door. When every
/// descriptor is taken, a newcomer beside the door takes the place of the oldest there of its address that began its
/// hello and stopped, else of the oldest silent one: so a crowd larger than the server's room that says nothing, or a
/// byte, cuts only its own, and one that sends whole hellos has the newcomers of its address turned away with its own.
/// Safe on any thread.
class ConnectionLimit {
    struct Waiting;

public:
    /// One open connection. Its place is given back when the last share of it goes.
    class Slot {
    public:
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        /// Its client has sent its first bytes; call before any of them is read. Until then it is the first to be cut
        /// to make room.
        void MarkHeard();
        /// Its handshake is done; at the door its waiting time starts again. False when it was on trial and found no
        /// door place: it is to be told that the server is busy, and let go.
        bool MarkShaken();
        /// Whether it has a place and may be served; one at the door, whose request is in, asks for one each time,
        /// and gets it in its turn.
        bool Place();
        /// Whether it has a place, without asking for one.
        bool IsPlaced() const;
        /// From here on the connection is working for its client and is no longer cut to make room.
        void MarkBusy();
        /// Its reply goes out. While `isIdle` (its client takes it too slowly, or has taken it all and holds on), it
        /// may give way as one that waits for its request does.
        void MarkReplying(std::function<bool()> isIdle);

    private:
        friend class ConnectionLimit;
        Slot(ConnectionLimit& limit, std::string address) : _limit(limit), _address(std::move(address)) {}

        ConnectionLimit& _limit;
        const std::string _address;
        /// Closes it, when it must give way.
        std::function<void()> _cut;
        /// Its place among the connections that still wait for their request, oldest first.
        std::list<Waiting>::iterator _waiting;
        bool _isWaiting = false;
        bool _isPlaced = false;
        bool _isOnTrial = false;
    };

    struct Shares {
        /// Places for connections that are served, overall (at the door included) and for each address.
        size_t overall;
        size_t perAddress;
        /// Connections of one address that may wait at the door beyond its places; any more wait on trial, while
        /// there is room overall.
        size_t atDoor;
    };

    explicit ConnectionLimit(Shares shares) : _shares(shares) {}

    /// The most a process may hold with `descriptors` files open, leaving room for the database, the content and the
    /// listener's own.
    static size_t OverallFor(uint64_t descriptors);

    /// A new connection from `address`, or null when it is turned away. It has a place at once while its address has
    /// one free, else it waits at the door while there is room there, else on trial beside it. When every connection
    /// of every address is taken, one of any address that waits gives way to one that would have a place, or that has
    /// spoken and would wait at the door: silent at the door first; and one of its own address on trial to one that
    /// would wait on trial. `cut` closes it, when it must give way. `socket` is its descriptor, by which one that has
    /// not been heard from yet is asked whether, and how much of its hello, its client sent.
    std::shared_ptr<Slot> Take(const std::string& address, std::function<void()> cut, int socket = -1);

    size_t Open() const;

private:
    /// How far a connection has come towards its request.
    enum class Progress {
        kSilent,
        /// Bytes, but not the whole first record of a handshake.
        kBegun,
        /// Its hello is in whole.
        kHello,
        kShaken,
    };

    struct Waiting {
        Slot* slot;
        /// Since it was taken, since its last step at the door, since it took its place, or since its reply began.
        std::chrono::steady_clock::time_point since;
        int socket;
        Progress progress = Progress::kSilent;
        /// Its own thread has looked at what it was sent, and may have read it since: from here on that thread tells.
        bool isLooked = false;
        /// At the door with its request in.
        bool isAsking = false;
        /// Set while its reply goes out.
        std::function<bool()> isIdle = {};
    };

    struct Held {
        size_t placed = 0;
        size_t atDoor = 0;
        size_t onTrial = 0;
    };

    /// `gaveWay` closes the connection that gave way to it, if any; for the caller to run outside the lock.
    std::shared_ptr<Slot> TakeLocked(const std::string& address, std::function<void()> cut, int socket,
                                     std::function<void()>& gaveWay);
    /// The connection of `address` at the door that gives way to one that has finished its handshake on trial.
    std::list<Waiting>::iterator DoorPlaceFor(const std::string& address);
    /// The connection of `address` on trial that gives way to a newcomer of that address on trial when every
    /// descriptor is taken.
    std::list<Waiting>::iterator TrialPlaceFor(const std::string& address);
    /// One at the door has come a step further.
    void Restart(Slot& slot);
    /// Whether one on trial, whose handshake is done, has a door place now: a free one, or one given way to it.
    bool Acquit(Slot& slot, std::function<void()>& gaveWay);
    void Give(Slot& slot);
    /// How far it has come; asks the system while its own thread has not looked.
    static Progress ProgressOf(Waiting& waiting);
    static bool IsHeard(Waiting& waiting) { return ProgressOf(waiting) != Progress::kSilent; }
    /// Whether one that has spoken has waited, or held on to its reply, long enough to give way.
    static bool IsLong(const Waiting& waiting, std::chrono::steady_clock::time_point now);
    /// The connection of `address` that a connection at the door may take the place of. None while every one is
    /// working or has not waited long.
    std::list<Waiting>::iterator PlaceVictim(const std::string& address);
    /// The connection to cut for a new one when every descriptor is taken, of any address.
    std::list<Waiting>::iterator DoorVictim(const std::string& address, bool isHeard);
    /// Gives the places that are free or can be made to those of `address` at the door that ask, in the order they
    /// came; the cuts are for the caller to run, outside the lock.
    void Admit(const std::string& address, std::vector<std::function<void()>>& cuts);
    /// Takes it out of the waiting; its cut is for the caller to run, outside the lock.
    std::function<void()> Unwait(std::list<Waiting>::iterator victim);
    void Report(const std::string& what, const std::string& address);

    const Shares _shares;
    mutable std::mutex _mutex;
    size_t _open = 0;
    /// The most open since memory was last handed back.
    size_t _peak = 0;
    std::map<std::string, Held> _byAddress;
    std::list<Waiting> _waiting;
    /// Addresses already reported as pressing on their share ("cut ", "door ", "trial " or "away " before each), until
    /// they ease off.
    std::set<std::string> _reported;
    bool _isFullReported = false;
};

}  // namespace veltrune::server
