#include "server/room_relay.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/base/log.h"
#include "server/api.h"
#include "server/context.h"
#include "server/guards/log_limit.h"
#include "server/rooms/private_rooms.h"

namespace veltrune::server {
namespace {

constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxVersionLength = 64;
constexpr size_t kMaxAuthLength = 4096;
/// How long a join may wait for its room to be made.
constexpr int64_t kPendingJoinTime = 10;

enum class Target { kAll = 0, kAllBuffered = 1, kHost = 2, kOther = 3, kOtherBuffered = 4 };

std::string Frame(const char* op, Json members = Json::object()) {
    members["op"] = op;
    return DumpJson(members);
}

const std::string* TextMember(const Json& frame, const char* key, size_t maxLength) {
    const auto found = frame.find(key);
    if (found == frame.end() || !found->is_string()) return nullptr;
    const std::string& text = found->get_ref<const std::string&>();
    return text.empty() || text.size() > maxLength ? nullptr : &text;
}

}  // namespace

struct RoomRelay::Room {
    std::string name;
    std::string version;
    uint32_t hostOwnId = 0;
    int64_t emptyTime = kMaxEmptyTime;
    /// When the last member left; 0 while there is one.
    int64_t emptySince = 0;
    std::vector<Connection*> members;
    /// The "rpc" frames as the members receive them, and who sent each.
    std::vector<SharedText> buffered;
    std::vector<uint32_t> bufferedSenders;
    size_t bufferedBytes = 0;
};

class RoomRelay::Connection : public SocketHandler {
public:
    Connection(RoomRelay& relay, std::shared_ptr<SocketPeer> peer, std::string address)
        : _relay(relay), peer(std::move(peer)), address(std::move(address)), opened(relay._context.SteadyNow()) {
        _relay._connections.insert(this);
    }
    ~Connection() override {
        _relay.StopAwaiting(*this);
        _relay._connections.erase(this);
        if (const auto found = _relay._byOwnId.find(ownId); found != _relay._byOwnId.end()) {
            found->second.erase(this);
            if (found->second.empty()) _relay._byOwnId.erase(found);
        }
    }

    void OnText(std::string_view text) override {
        if (isDisplaced) return;
        const std::optional<Json> frame = ParseJson(text);
        const std::string* op = frame && frame->is_object() ? TextMember(*frame, "op", 16) : nullptr;
        if (!op) return;
        if (*op == "hello") return _relay.Hello(*this, *frame);
        if (ownId == 0) return;
        if (*op == "beat") hasBeaten = true;
        if (*op == "beat") {
            // Each beat looks at the others in the room, so that one who stopped is let go within a beat of its time.
            if (room) {
                for (Connection* member : std::vector(room->members)) _relay.CheckSilence(*member);
            }
            return;
        }
        if (*op == "create") return _relay.Create(*this, *frame);
        if (*op == "join") return _relay.Join(*this, *frame);
        if (*op == "leave") return _relay.Leave(*this);
        if (*op == "rpc") return _relay.Relay(*this, *frame);
        if (*op == "sync") return _relay.Sync(*this);
    }

    /// A hello's envelope takes a private-key operation to open.
    bool Vet(std::string_view text, const UnderLock& /*underLock*/) override {
        // Heard when it arrives, not when the lock lets it in: a busy server must not take its players for stopped.
        heardAt = std::chrono::steady_clock::now().time_since_epoch().count();
        _opened.reset();
        if (ownId != 0 || isDisplaced) return true;
        const std::optional<Json> frame = ParseJson(text);
        const std::string* op = frame && frame->is_object() ? TextMember(*frame, "op", 16) : nullptr;
        const std::string* auth = op && *op == "hello" ? TextMember(*frame, "auth", kMaxAuthLength) : nullptr;
        if (!auth) return true;
        Opened result{.auth = *auth};
        try {
            result.param = _relay._context.OpenEnvelope(*auth);
        } catch (const Refusal& refusal) {
            result.refusal = refusal.what();
        }
        _opened = std::move(result);
        return true;
    }

    /// The payload of a hello's envelope, as `Vet` opened it; opened here for a frame that it did not see.
    Json OpenHello(const std::string& auth) const {
        if (!_opened || _opened->auth != auth) return _relay._context.OpenEnvelope(auth);
        if (_opened->param.is_null()) throw Refusal(_opened->refusal);
        return _opened->param;
    }

    void OnTick() override {
        if (ownId == 0 && _relay._context.SteadyNow() - opened > kHelloTime) {
            _relay._log.Warning(address, "The relay closed a connection from {} that never said who it is", address);
            return peer->Close();
        }
        if (!isDisplaced) peer->Send(Frame("beat"));
        _relay.CheckSilence(*this);
        _relay.Tick();
    }

    void OnClose() override { _relay.Close(*this); }

    /// Who the log holds to account for what it says: its player once known, else its address.
    std::string Peer() const { return ownId != 0 ? fmt::format("player {}", ownId) : address; }

    RoomRelay& _relay;
    const std::shared_ptr<SocketPeer> peer;
    const std::string address;
    const int64_t opened;
    uint32_t ownId = 0;
    std::string version;
    Room* room = nullptr;
    /// The room whose making its join waits for, and until when; empty while it waits for none.
    std::string awaitedRoom;
    int64_t awaitedUntil = 0;
    /// Another connection of the same player took over, or the relay let it go.
    bool isDisplaced = false;
    /// It beats, as a game does, and so is let go once silent.
    bool hasBeaten = false;
    /// The steady clock's reading when it last said anything, set as each frame arrives.
    std::atomic<std::chrono::steady_clock::rep> heardAt = 0;

private:
    struct Opened {
        std::string auth;
        Json param;
        std::string refusal;
    };

    std::optional<Opened> _opened;
};

RoomRelay::RoomRelay(Context& context) : _context(context) {}

RoomRelay::~RoomRelay() {
    for (Connection* connection : _connections) connection->room = nullptr;
}

std::unique_ptr<SocketHandler> RoomRelay::Open(std::shared_ptr<SocketPeer> peer, std::string address) {
    return std::make_unique<Connection>(*this, std::move(peer), std::move(address));
}

void RoomRelay::Admit(const std::string& roomName, uint32_t ownId) {
    Admission& admission = _admitted[roomName];
    admission.ownIds.insert(ownId);
    _admittedSince.erase({admission.since, roomName});
    admission.since = _context.SteadyNow();
    if (!FindAny(roomName)) _admittedSince.emplace(admission.since, roomName);
}

void RoomRelay::ForgetAdmission(const std::string& roomName) {
    const auto found = _admitted.find(roomName);
    if (found == _admitted.end()) return;
    _admittedSince.erase({found->second.since, roomName});
    _admitted.erase(found);
}

void RoomRelay::Remove(const std::string& roomName, uint32_t ownId) {
    if (const auto found = _admitted.find(roomName); found != _admitted.end()) {
        found->second.ownIds.erase(ownId);
        // A room that is never made would keep nobody's leave for its full time.
        if (found->second.ownIds.empty() && !FindAny(roomName)) ForgetAdmission(roomName);
    }
    if (const std::set<Connection*>* connections = ConnectionsOf(ownId)) {
        for (Connection* connection : std::set(*connections)) {
            if (connection->room && connection->room->name == roomName) Leave(*connection);
        }
    }
    if (const auto waiting = _pendingJoins.find(roomName); waiting != _pendingJoins.end()) {
        for (Connection* connection : std::set(waiting->second)) {
            if (connection->ownId == ownId) StopAwaiting(*connection);
        }
    }
}

void RoomRelay::AwaitRoom(Connection& connection, const std::string& roomName) {
    StopAwaiting(connection);
    _pendingJoins[roomName].insert(&connection);
    connection.awaitedRoom = roomName;
    connection.awaitedUntil = _context.SteadyNow() + kPendingJoinTime;
    _pendingUntil.emplace(connection.awaitedUntil, &connection);
}

void RoomRelay::StopAwaiting(Connection& connection) {
    if (connection.awaitedRoom.empty()) return;
    _pendingUntil.erase({connection.awaitedUntil, &connection});
    const auto waiting = _pendingJoins.find(connection.awaitedRoom);
    if (waiting != _pendingJoins.end()) {
        waiting->second.erase(&connection);
        if (waiting->second.empty()) _pendingJoins.erase(waiting);
    }
    connection.awaitedRoom.clear();
}

bool RoomRelay::IsAdmitted(const std::string& roomName, uint32_t ownId) {
    if (const auto found = _admitted.find(roomName); found != _admitted.end() && found->second.ownIds.contains(ownId)) {
        return true;
    }
    // A private room's requests say who belongs to it.
    return IsPrivateRoom(_context.db, roomName) && IsPrivateRoomMember(_context.db, roomName, ownId);
}

bool RoomRelay::HasRoom(const std::string& roomName) {
    ForgetExpired();
    return FindAny(roomName) != nullptr;
}

const RoomRelay::Room* RoomRelay::FindAny(const std::string& name) const {
    const auto found = _rooms.find(name);
    return found == _rooms.end() ? nullptr : found->second.get();
}

std::vector<uint32_t> RoomRelay::Members(const std::string& roomName) const {
    std::vector<uint32_t> ownIds;
    if (const Room* room = FindAny(roomName)) {
        for (const Connection* member : room->members) ownIds.push_back(member->ownId);
    }
    return ownIds;
}

bool RoomRelay::IsMember(const std::string& roomName, uint32_t ownId) const {
    return std::ranges::count(Members(roomName), ownId) > 0;
}

bool RoomRelay::IsConnected(uint32_t ownId) const {
    const std::set<Connection*>* connections = ConnectionsOf(ownId);
    return connections && std::ranges::any_of(*connections, [](const Connection* c) { return !c->isDisplaced; });
}

void RoomRelay::Drop(uint32_t ownId) {
    if (const std::set<Connection*>* connections = ConnectionsOf(ownId)) {
        for (Connection* connection : *connections) connection->peer->Close();
    }
}

const std::set<RoomRelay::Connection*>* RoomRelay::ConnectionsOf(uint32_t ownId) const {
    const auto found = _byOwnId.find(ownId);
    return found == _byOwnId.end() ? nullptr : &found->second;
}

void RoomRelay::Know(Connection& connection, uint32_t ownId) {
    connection.ownId = ownId;
    _byOwnId[ownId].insert(&connection);
}

void RoomRelay::Hello(Connection& connection, const Json& frame) {
    const std::string* version = TextMember(frame, "version", kMaxVersionLength);
    const std::string* auth = TextMember(frame, "auth", kMaxAuthLength);
    if (connection.ownId != 0 || !version || !auth) return;
    try {
        Database::Transaction transaction(_context.db);
        Call call{_context, _context.db, _context.Now(), connection.OpenHello(*auth)};
        // A battle goes on across the turn of the game day.
        Gate::Admit(call, Access::kPlayerAnyDay);
        transaction.Commit();
        Know(connection, call.ownId);
    } catch (const Refusal& refusal) {
        _log.Warning(connection.Peer(), "The relay refused a connection from {}: {}", connection.address,
                     Plain(refusal.what()));
        connection.peer->Send(Frame("refused"));
        return connection.peer->Close();
    }
    // A player has one connection: the older one is a link that broke unnoticed.
    for (Connection* other : *ConnectionsOf(connection.ownId)) {
        if (other != &connection && !other->isDisplaced) LetGo(*other);
    }
    connection.version = *version;
    connection.peer->MarkKnown(connection.ownId);
    connection.peer->Send(Frame("lobby", {{"own_id", connection.ownId}}));
}

RoomRelay::Room* RoomRelay::Find(const std::string& version, const std::string& name) {
    ForgetExpired();
    const auto found = _rooms.find(name);
    return found == _rooms.end() || found->second->version != version ? nullptr : found->second.get();
}

void RoomRelay::Create(Connection& connection, const Json& frame) {
    ForgetExpired();
    const std::string* name = TextMember(frame, "room", kMaxNameLength);
    const bool isAdmitted = name && IsAdmitted(*name, connection.ownId);
    if (!isAdmitted || FindAny(*name)) {
        return connection.peer->Send(Frame("create_failed"));
    }
    auto room = std::make_unique<Room>();
    room->name = *name;
    room->version = connection.version;
    room->hostOwnId = connection.ownId;
    const int64_t emptyTime = NumberAt<int64_t>(frame, "ttl", kMaxEmptyTime * 1000) / 1000;
    room->emptyTime = std::clamp<int64_t>(emptyTime, 0, kMaxEmptyTime);
    Room& created = *room;
    _rooms[*name] = std::move(room);
    if (const auto admission = _admitted.find(*name); admission != _admitted.end()) {
        _admittedSince.erase({admission->second.since, *name});
    }
    Leave(connection);
    created.members.push_back(&connection);
    connection.room = &created;
    connection.peer->Send(Frame("created", {{"host", connection.ownId}}));
    // Each connection waits with one join at most, so this is as long as the room's list of admitted players.
    const auto waiting = _pendingJoins.extract(created.name);
    if (waiting.empty()) return;
    for (Connection* pending : waiting.mapped()) {
        pending->awaitedRoom.clear();
        _pendingUntil.erase({pending->awaitedUntil, pending});
        if (pending->version != connection.version) {
            pending->peer->Send(Frame("join_failed"));
        } else {
            Leave(*pending);
            Enter(*pending, created);
        }
    }
}

void RoomRelay::Join(Connection& connection, const Json& frame) {
    ForgetExpired();
    const std::string* name = TextMember(frame, "room", kMaxNameLength);
    const bool isAdmitted = name && IsAdmitted(*name, connection.ownId);
    Room* room = isAdmitted ? Find(connection.version, *name) : nullptr;
    if (!room && isAdmitted && !FindAny(*name)) {
        // Its maker is a moment behind: the matching admits both at once.
        return AwaitRoom(connection, *name);
    }
    StopAwaiting(connection);
    if (!room) {
        _log.Info(connection.Peer(), "The relay let {} into no room {}{}", connection.ownId, Quoted(name ? *name : ""),
                  isAdmitted ? "" : ": not admitted");
        return connection.peer->Send(Frame("join_failed"));
    }
    if (connection.room == room) Leave(connection);
    Leave(connection);
    Enter(connection, *room);
}

void RoomRelay::Enter(Connection& connection, Room& room) {
    Json members = Json::array();
    for (const Connection* member : room.members) members.push_back(member->ownId);
    for (Connection* member : room.members) member->peer->Send(Frame("entered", {{"member", connection.ownId}}));
    room.members.push_back(&connection);
    MarkOccupied(room);
    connection.room = &room;
    // A player who comes back sees how many of its own calls the room kept, and sends again those that were lost.
    const auto ownBuffered = std::ranges::count(room.bufferedSenders, connection.ownId);
    connection.peer->Send(
        Frame("joined", {{"host", room.hostOwnId}, {"members", members}, {"own_buffered", ownBuffered}}));
    // Shared, and handed over in one step: the lock is held for little of a replay of thousands.
    connection.peer->Send(std::vector<SharedText>(room.buffered));
}

void RoomRelay::Leave(Connection& connection) {
    Room* room = std::exchange(connection.room, nullptr);
    if (!room) return;
    std::erase(room->members, &connection);
    for (Connection* member : room->members) member->peer->Send(Frame("left", {{"member", connection.ownId}}));
    if (room->members.empty()) MarkEmpty(*room);
}

void RoomRelay::MarkEmpty(Room& room) {
    room.emptySince = std::max<int64_t>(_context.SteadyNow(), 1);
    _expiring.emplace(room.emptySince + room.emptyTime, &room);
    if (!room.buffered.empty()) _emptyWithHistory.emplace(room.emptySince, &room);
}

void RoomRelay::MarkOccupied(Room& room) {
    if (room.emptySince == 0) return;
    _expiring.erase({room.emptySince + room.emptyTime, &room});
    _emptyWithHistory.erase({room.emptySince, &room});
    room.emptySince = 0;
}

void RoomRelay::Forget(Room& room) {
    MarkOccupied(room);
    ForgetAdmission(room.name);
    _bufferedBytes -= room.bufferedBytes;
    // Its name is copied first: the room, which holds it, goes with the erase.
    _rooms.erase(std::string(room.name));
}

void RoomRelay::Relay(Connection& connection, const Json& frame) {
    Room* room = connection.room;
    const std::string* object = TextMember(frame, "object", kMaxNameLength);
    const std::string* method = TextMember(frame, "method", kMaxNameLength);
    const auto target = NumberAt<int>(frame, "target", -1);
    const auto param = frame.find("param");
    const bool isParamValid = param == frame.end() || param->is_null() || param->is_string();
    if (!room || !object || !method || target < 0 || target > 4 || !isParamValid) return;

    Json call{{"sender", connection.ownId}, {"object", *object}, {"method", *method}};
    if (param != frame.end() && param->is_string()) call["param"] = *param;
    const SharedText text = std::make_shared<const std::string>(Frame("rpc", std::move(call)));
    const auto kind = static_cast<Target>(target);
    if (kind == Target::kAllBuffered || kind == Target::kOtherBuffered) {
        // Under every room's bound, the rooms nobody is in give up their history first.
        const size_t cost = MemoryOf(*text);
        while (_bufferedBytes + cost > kMaxAllBufferedBytes && ForgetEmptyRoom()) {
        }
        if (room->buffered.size() >= kMaxBuffered || room->bufferedBytes + cost > kMaxBufferedBytes ||
            _bufferedBytes + cost > kMaxAllBufferedBytes) {
            // No battle comes near the bounds. A call dropped while the others go on would put the members out of
            // step, so the one who fills the room is cut off instead and none of its calls is heard without the rest.
            Log::Warning("The relay cut off {}, whose call did not fit in the room {}: it holds {} bytes, all rooms {}",
                         connection.ownId, Quoted(room->name), room->bufferedBytes, _bufferedBytes);
            Leave(connection);
            connection.isDisplaced = true;
            return connection.peer->Close();
        }
        room->buffered.push_back(text);
        room->bufferedSenders.push_back(connection.ownId);
        room->bufferedBytes += cost;
        _bufferedBytes += cost;
    }
    for (Connection* member : room->members) {
        const bool isSender = member == &connection;
        const bool isReached = kind == Target::kHost                                  ? member->ownId == room->hostOwnId
                               : kind == Target::kAll || kind == Target::kAllBuffered ? true
                                                                                      : !isSender;
        if (isReached) member->peer->Send(text);
    }
    // The host of a private room sends its guest away: the server, not the guest's client, sees that it goes.
    if (*method == kSendAwayMethod && connection.ownId == room->hostOwnId) {
        if (const uint32_t guest = SendGuestAway(_context.db, room->name, connection.ownId)) {
            Log::Info("The host {} sent {} out of the room {}", connection.ownId, guest, Quoted(room->name));
            Remove(room->name, guest);
        }
    }
}

void RoomRelay::Sync(Connection& connection) {
    // Frames are handled in the order they came: everything sent before this one is in the room now.
    const auto ownBuffered =
        connection.room ? std::ranges::count(connection.room->bufferedSenders, connection.ownId) : 0;
    connection.peer->Send(Frame("synced", {{"own_buffered", ownBuffered}}));
}

void RoomRelay::Close(Connection& connection) {
    StopAwaiting(connection);
    if (!connection.isDisplaced) Leave(connection);
    connection.room = nullptr;
}

void RoomRelay::CheckSilence(Connection& connection) {
    if (!connection.hasBeaten || connection.isDisplaced) return;
    const std::chrono::steady_clock::time_point heardAt{std::chrono::steady_clock::duration(connection.heardAt)};
    const auto silence = std::chrono::steady_clock::now() - heardAt;
    if (silence <= kSilentTime) return;
    Log::Info("The relay let {} go, silent for {} ms", connection.ownId,
              std::chrono::duration_cast<std::chrono::milliseconds>(silence).count());
    LetGo(connection);
}

void RoomRelay::LetGo(Connection& connection) {
    // Out of its room and of the rooms it waits for at once: its close comes later, and a room made meanwhile must
    // not take it in.
    Leave(connection);
    StopAwaiting(connection);
    connection.isDisplaced = true;
    connection.peer->Close();
}

void RoomRelay::Tick() {
    // Every connection ticks each second: the round over all rooms and joins is made by the first of them.
    const int64_t now = _context.SteadyNow();
    if (std::exchange(_tickedAt, now) == now) return;
    ForgetExpired();
    while (!_pendingUntil.empty() && _pendingUntil.begin()->first <= now) {
        Connection& pending = *_pendingUntil.extract(_pendingUntil.begin()).value().second;
        StopAwaiting(pending);
        pending.peer->Send(Frame("join_failed"));
    }
}

bool RoomRelay::ForgetEmptyRoom() {
    if (_emptyWithHistory.empty()) return false;
    Room& oldest = *_emptyWithHistory.begin()->second;
    Log::Warning("The relay forgot the empty room {} early to keep the calls of others", Quoted(oldest.name));
    Forget(oldest);
    return true;
}

void RoomRelay::ForgetExpired() {
    // Asked at every frame, but the clock counts seconds: one round a second, not one a frame of a flood.
    const int64_t now = _context.SteadyNow();
    if (std::exchange(_forgottenAt, now) == now) return;
    while (!_expiring.empty() && _expiring.begin()->first <= now) {
        Room& room = *_expiring.begin()->second;
        Log::Info("The room {} has been empty for {} s", Quoted(room.name), now - room.emptySince);
        Forget(room);
    }
    // Leaves to rooms that were never made.
    while (!_admittedSince.empty() && now - _admittedSince.begin()->first >= kAdmissionTime) {
        ForgetAdmission(std::string(_admittedSince.begin()->second));
    }
}

namespace {

std::unique_ptr<SocketHandler> OpenRelay(Context& server, const HttpRequest& request,
                                         const std::shared_ptr<SocketPeer>& peer) {
    return server.Service<RoomRelay>().Open(peer, request.address);
}

const SocketRoutes kSockets{{RoomRelay::kPath, OpenRelay}};

}  // namespace

}  // namespace veltrune::server
