#pragma once

#include <atomic>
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
#include <utility>
#include <vector>

namespace veltrune::server {

/// Counts the open connections, overall, by address and by account, and chooses which one gives way when there is no
/// room, so that no address, nor a few of them together, nor a crowd of accounts, can take every place from the
/// others, and players behind one router, or on one machine, are not shut out by one of them. Safe on any thread.
///
/// Each connection of an address is in one of three counts:
///
/// | Count    | Bound                | Comes in                          | Moves on                                 |
/// |----------|----------------------|-----------------------------------|------------------------------------------|
/// | placed   | `perAddress`         | while its address has one free    | served; a socket stays once it is known  |
/// | at door  | `atDoor`             | when its address's places are full| placed once its request is in, in turn   |
/// | on trial | the room overall     | when the door is full too         | to the door once its handshake is done   |
///
/// Who gives way, the oldest first of each kind:
///
/// | For                       | Gives way                                                                    |
/// |---------------------------|------------------------------------------------------------------------------|
/// | a place, to one at the    | of its address's placed: one silent for 1 s; else one that has waited long   |
/// | door whose request is in  | (no request in 1 s, a reply held 5 s); else a known socket idle for 1 s      |
/// | a door place, to one done | of its address's at the door: one with no step in 1 s; else one begun and    |
/// | on trial                  | stopped; else a silent one; else one shaken with no request yet              |
/// | a newcomer on trial, the  | of its address's on trial: one that began its hello and stopped; else a      |
/// | room full                 | silent one                                                                   |
/// | a newcomer, the room full | of the address holding most, when it holds two more than the newcomer's: the |
/// |                           | one come least far, at any age, else, when it holds more than an even share  |
/// |                           | of the room, its known socket idle longest; else, to one of the address      |
/// |                           | holding most, its own known socket idle for 1 s                              |
///
/// Among known sockets, those of the account holding most go first. A call being read or answered is never cut, nor
/// a reply going out unless its reader holds on. Only a few candidates of one address are asked of the system, so a
/// choice costs little however many connections wait.
class ConnectionLimit {
    struct Entry;
    struct Held;
    using Entries = std::list<Entry>;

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
        /// A socket that has said whose it is: charged to that account too, and cut only for room, idle first.
        void MarkKnown(uint32_t account);
        /// A known socket's client has sent something.
        void MarkActive();
        /// Its reply goes out. While `isIdle` (its client takes it too slowly, or has taken it all and holds on), it
        /// may give way as one that waits for its request does.
        void MarkReplying(std::function<bool()> isIdle);

    private:
        friend class ConnectionLimit;
        Slot(ConnectionLimit& limit, std::string address) : _limit(limit), _address(std::move(address)) {}

        bool IsListed() const { return _list != nullptr; }

        ConnectionLimit& _limit;
        const std::string _address;
        /// What its address holds; it stays while this is counted there.
        Held* _held = nullptr;
        /// Closes it, when it must give way.
        std::function<void()> _cut;
        /// The list of its address that it may be cut from, and its entry there; none while it is busy.
        Entries* _list = nullptr;
        Entries::iterator _entry;
        uint32_t _account = 0;
        /// When its client last sent something, once it is known.
        std::atomic<std::chrono::steady_clock::rep> _activeAt = 0;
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

    /// A new connection from `address`, or null when it is turned away. `cut` closes it, when it must give way.
    /// `socket` is its descriptor, by which one that has not been heard from yet is asked whether, and how much of
    /// its hello, its client sent.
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

    /// Who goes first when one must give way to a newcomer of another address, lowest first.
    enum class Rank {
        kSilentAtDoor,
        kBegunAtDoor,
        /// Placed, and silent.
        kSilent,
        /// Placed, spoken, and not yet served.
        kStopped,
        /// At the door with its hello in, or further.
        kFurtherAtDoor,
        kNone,
    };

    struct Entry {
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

    /// What one address holds; each list is in the order of `since`.
    struct Held {
        size_t placed = 0;
        size_t atDoor = 0;
        size_t onTrial = 0;
        Entries placedList;
        Entries doorList;
        Entries trialList;
        /// Known sockets, in the order they became known.
        Entries knownList;

        size_t Total() const { return placed + atDoor + onTrial; }
    };

    /// `gaveWay` closes the connection that gave way to it, if any; for the caller to run outside the lock.
    std::shared_ptr<Slot> TakeLocked(const std::string& address, std::function<void()> cut, int socket,
                                     std::function<void()>& gaveWay);
    /// The connection that gives way to a newcomer of `address` when every descriptor is taken, with its list; none
    /// when the newcomer is to be turned away.
    std::pair<Entries*, Entries::iterator> RoomVictim(const std::string& address, bool isOnTrial, bool isHeard);
    /// The connection of `held` come least far, by `Rank`, among the oldest few of each of its lists.
    std::pair<Entries*, Entries::iterator> LeastFar(Held& held);
    /// The known socket of `held` that gives way first: of the account holding most, idle longest; with `idleFor`,
    /// only one idle at least that long.
    Entries::iterator IdlestKnown(Held& held, std::chrono::steady_clock::duration idleFor);
    /// The connection at the door that gives way to one of its address that has finished its handshake on trial.
    Entries::iterator DoorPlaceFor(Held& held);
    /// The connection on trial that gives way to a newcomer of its address on trial when every descriptor is taken.
    Entries::iterator TrialPlaceFor(Held& held);
    /// The placed connection that one at the door with its request in may take the place of; with its list.
    std::pair<Entries*, Entries::iterator> PlaceVictim(Held& held);
    /// One at the door has come a step further.
    void Restart(Slot& slot);
    /// Whether one on trial, whose handshake is done, has a door place now: a free one, or one given way to it.
    bool Acquit(Slot& slot, std::function<void()>& gaveWay);
    void Give(Slot& slot);
    /// How far it has come; asks the system while its own thread has not looked.
    static Progress ProgressOf(Entry& entry);
    static bool IsHeard(Entry& entry) { return ProgressOf(entry) != Progress::kSilent; }
    /// Whether one that has spoken has waited, or held on to its reply, long enough to give way.
    static bool IsLong(const Entry& entry, std::chrono::steady_clock::time_point now);
    /// Gives the places that are free or can be made to those of `address` at the door that ask, in the order they
    /// came; the cuts are for the caller to run, outside the lock.
    void Admit(const std::string& address, std::vector<std::function<void()>>& cuts);
    /// Puts it at the end of `list`, out of the one it was in.
    void List(Slot& slot, Entries& list, Entry entry);
    /// Takes it out of its list, and out of its account's; its cut is for the caller to run, outside the lock.
    std::function<void()> Unlist(Entries& list, Entries::iterator victim);
    void ForgetAccount(Slot& slot);
    /// A socket of `account` has become known; the oldest of an account over its bound gives way.
    std::function<void()> Know(Slot& slot, uint32_t account);
    /// Every change of an address's counts goes through here, so that the addresses stay ranked by what they hold.
    void Count(const std::string& address, Held& held, size_t Held::* count, bool isUp);
    void Report(const std::string& what, const std::string& address);

    const Shares _shares;
    mutable std::mutex _mutex;
    size_t _open = 0;
    /// The most open since memory was last handed back.
    size_t _peak = 0;
    std::map<std::string, Held> _byAddress;
    /// The addresses by how many connections each holds.
    std::set<std::pair<size_t, std::string>> _byTotal;
    /// The known sockets of each account that have not been cut, oldest first.
    std::map<uint32_t, std::list<Slot*>> _byAccount;
    /// Addresses already reported as pressing on their share ("cut ", "door ", "trial ", "away " or "most " before
    /// each), until they ease off.
    std::set<std::string> _reported;
    bool _isFullReported = false;
};

}  // namespace veltrune::server
