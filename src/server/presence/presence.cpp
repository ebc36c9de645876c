#include "server/presence/presence.h"

#include <fmt/format.h>

#include "engine/crypto/crypto.h"
#include "server/api.h"
#include "server/guards/attempt_limiter.h"
#include "server/player/accounts.h"
#include "server/player/player_tables.h"
#include "server/rooms/private_rooms.h"
#include "shared/socket_io_frame.h"

namespace veltrune::server {
namespace {

constexpr const char* kInviteEvent = "invite for private battle";
/// A handshake that is not upgraded within this many seconds is void: a client upgrades at once.
constexpr int64_t kUpgradeSeconds = 10;
/// A connection that has not said whose it is within this many seconds of its handshake is closed.
constexpr int64_t kNamingSeconds = 60;
/// Devices that do not play here that a connection may name, each looked up once, before it is closed: a player's names
/// its own, which may have been handed over to another since.
constexpr int kMostUnknownClaims = 3;
/// A connection id is its random part, the time of its handshake, this mark and the proof of both.
constexpr size_t kRandomLength = 16;
constexpr char kProofMark = '.';

/// That this server gave the id made of `made` to `address`.
std::string ProofOf(std::string_view key, const std::string& made, const std::string& address) {
    return crypto::Hex(crypto::HmacSha256(key, made + '\n' + address)).substr(0, 32);
}

/// The Engine.IO payload form of a polling reply: each packet after its length and a colon.
std::string PollingRecord(std::string_view packet) { return fmt::format("{}:{}", Utf16Length(packet), packet); }

/// Refused signatures, charged to the account that the event named and to its sender's address; the connection that
/// sent one is closed. Each took a private-key operation, which a stranger may ask for at no cost of its own. An
/// account's events wait, ever longer, after a few false ones, and are dropped unchecked meanwhile: only whoever holds
/// its device id can name it, so this holds back nobody else. An address that has sent many false ones loses only the
/// free checks of its accounts: one that signed falsely once waits from then on, while one that never did is checked
/// as ever, so that the players behind the same router as the sender keep their events.
class SignatureChecks {
public:
    bool IsHeld(uint32_t account, const std::string& address, int64_t now) {
        const std::string key = std::to_string(account);
        if (_byAccount.Wait(key, now) > 0) return true;
        return _byAddress.Wait(address, now) > 0 && _byAccount.Knows(key, now);
    }

    void Count(uint32_t account, const std::string& address, int64_t now) {
        _byAccount.Count(std::to_string(account), now);
        _byAddress.Count(address, now);
    }

private:
    AttemptLimiter _byAccount{{.freeAttempts = 10, .firstWait = 1, .longestWait = 60}};
    AttemptLimiter _byAddress{{.freeAttempts = 30, .firstWait = 1, .longestWait = 60}};
};

/// Every event of ours is [name, the data as text, its signature]; nothing for any other frame.
std::optional<Json> EventOf(std::string_view text) {
    if (text.size() < 2 || text[0] != static_cast<char>(SocketIo::PacketTypeId::Message) ||
        text[1] != static_cast<char>(SocketIo::MessageTypeId::Event)) {
        return std::nullopt;
    }
    const std::optional<SocketIo::Frame> frame = SocketIo::Frame::Read(text);
    std::optional<Json> array = frame ? ParseJson(frame->rest) : std::nullopt;
    if (!array || !array->is_array() || array->size() != 3 || !(*array)[0].is_string() || !(*array)[1].is_string() ||
        !(*array)[2].is_string()) {
        return std::nullopt;
    }
    return array;
}

}  // namespace

/// One upgraded connection: probe, upgrade, pings, and the signed events of one player.
class Presence::Connection : public SocketHandler {
public:
    Connection(Presence& presence, std::string sid, std::string address)
        : _presence(presence), _sid(std::move(sid)), _address(std::move(address)) {}

    void OnText(std::string_view text) override {
        _silentTicks = 0;
        if (text == "2probe") return Send("3probe");
        if (text == "2") return Send("3");
        if (text == "5") return Send("40");
        if (text.size() < 2 || text[0] != static_cast<char>(SocketIo::PacketTypeId::Message)) return;
        if (text[1] == static_cast<char>(SocketIo::MessageTypeId::Disconnect)) {
            if (Session* session = Find()) session->isOnline = false;
            return;
        }
        const std::optional<Json> array = EventOf(text);
        if (!array) return;
        try {
            OnEvent((*array)[0].get<std::string>(), (*array)[1].get<std::string>(), (*array)[2].get<std::string>());
        } catch (const std::exception& error) {
            const std::string peer = Peer();
            _presence._log.Warning(peer, "The presence channel dropped an event from {}: {}", peer,
                                   Plain(error.what()));
        }
    }

    /// A signature takes a private-key operation to check, and any client can send events.
    bool Vet(std::string_view text, const UnderLock& underLock) override {
        _vetted.reset();
        const std::optional<Json> array = EventOf(text);
        if (!array) return true;
        Vetted vetted{.name = (*array)[0].get<std::string>(),
                      .text = (*array)[1].get<std::string>(),
                      .signature = (*array)[2].get<std::string>()};
        vetted.seal = SealOf(vetted.name, vetted.text, vetted.signature, &underLock);
        // One that is dropped unread costs the others behind the lock nothing.
        const bool isHeard =
            vetted.seal == Seal::kSigned || vetted.seal == Seal::kRefused || vetted.seal == Seal::kStranger;
        _vetted = std::move(vetted);
        return isHeard;
    }

    void OnTick() override {
        Session* session = Find();
        if (!session) return;
        // The client pings every 25 s; one that stays silent for a minute is gone. It says who it is at once.
        const bool isNameless = session->ownId == 0 && _presence._server.SteadyNow() - session->made > kNamingSeconds;
        if (++_silentTicks > Presence::kPingTimeout / 1000 || isNameless) session->peer->Close();
    }

    void OnClose() override { _presence.Forget(_sid); }

private:
    /// Who the log holds to account for what it says: its player once known, else its address.
    std::string Peer() {
        const Session* session = Find();
        return PeerName(session ? session->ownId : 0, _address);
    }

    Session* Find() {
        const auto found = _presence._sessions.find(_sid);
        return found == _presence._sessions.end() ? nullptr : &found->second;
    }

    void Send(std::string text) {
        if (Session* session = Find()) session->peer->Send(std::move(text));
    }

    /// What the event's signature proves.
    enum class Seal {
        kSigned,
        /// Nothing this connection could act on, so not worth checking: dropped.
        kUseless,
        /// Not checked while the account it names waits for its false ones: dropped. Its connection stays, so that the
        /// sender has no cause to come back with a new one.
        kHeld,
        /// Checked and false: the connection ends.
        kRefused,
        /// It names no device that plays here, after a few others that did not either: not worth checking, and the
        /// connection ends, so that a flood of look-ups costs its sender new connections.
        kStranger,
    };

    /// The cheap checks first: an event that would be dropped even when signed costs no private-key operation, and
    /// nor does one for a device that does not play here (dropped), or for an account that has sent too many made-up
    /// signatures of late. `underLock` is for the look-up of the device, which is under the lock already without it.
    Seal SealOf(const std::string& name, const std::string& text, const std::string& signature,
                const UnderLock* underLock) {
        const bool isNaming = name == "online" || name == "offline";
        if (!isNaming && (name != kInviteEvent || _ownId == 0)) return Seal::kUseless;
        const std::optional<Json> data = ParseJson(text);
        if (!data || !data->is_object() || !data->contains("uuid")) return Seal::kUseless;
        if (isNaming && TextAt(*data, "socket_id") != _sid) return Seal::kUseless;
        const std::optional<Accounts::Device> device = DeviceOf(TextAt(*data, "uuid"), underLock);
        if (!device || device->isRetired) return _unknownClaims > kMostUnknownClaims ? Seal::kStranger : Seal::kUseless;
        // A connection speaks for the player it named, and for no other.
        if (_ownId != 0 && device->ownId != _ownId) return Seal::kUseless;
        Context& server = _presence._server;
        SignatureChecks& checks = server.Service<SignatureChecks>();
        if (checks.IsHeld(device->ownId, _address, server.SteadyNow())) return Seal::kHeld;
        if (server.IsDigestOf(text, signature)) return Seal::kSigned;
        checks.Count(device->ownId, _address, server.SteadyNow());
        return Seal::kRefused;
    }

    /// The device of that id, looked up once for each id that the connection names.
    std::optional<Accounts::Device> DeviceOf(const std::string& uuid, const UnderLock* underLock) {
        if (_claim && _claim->uuid == uuid) return _claim->device;
        Claim claim{.uuid = uuid};
        const auto lookUp = [&] { claim.device = Accounts::FindDevice(_presence._server.db, uuid); };
        underLock ? (*underLock)(lookUp) : lookUp();
        if (!claim.device || claim.device->isRetired) ++_unknownClaims;
        _claim = claim;
        return claim.device;
    }

    /// As `Vet` found; checked here, under the lock, for a frame that it did not see.
    Seal SealOfEvent(const std::string& name, const std::string& text, const std::string& signature) {
        if (_vetted && _vetted->name == name && _vetted->text == text && _vetted->signature == signature) {
            return _vetted->seal;
        }
        return SealOf(name, text, signature, nullptr);
    }

    /// The sender of a signed event: the account of the device that signed it.
    std::optional<uint32_t> Sender(Call& call) {
        const std::optional<Accounts::Device> device = Accounts(call).FindDevice(TextAt(call.param, "uuid"));
        if (!device || device->isRetired) return std::nullopt;
        return device->ownId;
    }

    void OnEvent(const std::string& name, const std::string& text, const std::string& signature) {
        Session* session = Find();
        Context& server = _presence._server;
        if (!session) return;
        // Only what a device signed is read further. A made-up signature ends the connection, as a refused hello
        // ends the relay's: each costs the sender a new one.
        const Seal seal = SealOfEvent(name, text, signature);
        if (seal == Seal::kRefused || seal == Seal::kStranger) {
            _presence._log.Warning(_address, "The presence channel closed a connection from {} after {}", _address,
                                   seal == Seal::kRefused ? "a false signature" : "an event of no known device");
            return session->peer->Close();
        }
        if (seal != Seal::kSigned) return;
        std::optional<Json> data = ParseJson(text);
        if (!data || !data->is_object()) return;
        Database::Transaction transaction(server.db);
        Call call{server, server.db, server.Now(), *std::move(data)};
        const std::optional<uint32_t> sender = Sender(call);
        if (!sender) return;

        if (name == "online" || name == "offline") {
            // Only the connection's own id may be announced.
            if (TextAt(call.param, "socket_id") != _sid || (session->ownId != 0 && session->ownId != *sender)) return;
            _presence.Know(_sid, *session, *sender);
            _ownId = *sender;
            session->isOnline = name == "online";
            session->peer->MarkKnown(*sender);
            // A player has one presence connection: an older one is a link that broke unnoticed. Kept, a crowd of
            // them would hold every place of the player's address, and nobody else behind it would be served.
            for (const std::string& sid : *_presence.SessionsOf(*sender)) {
                Session& other = _presence._sessions.at(sid);
                if (sid == _sid || !other.peer) continue;
                other.isOnline = false;
                other.peer->Close();
            }
        } else if (name == kInviteEvent) {
            if (session->ownId != *sender || !session->isOnline) return;
            const auto guest = NumberAt<uint32_t>(call.param, "guest_own_id");
            // Only a host whose invitation the server has recorded may notify that friend.
            const std::optional<PrivateRoom> room = FindPrivateRoomOf(call, *sender);
            if (!room || room->hostOwnId != *sender || !Player(call, guest).Has(kInvitation, *sender)) return;
            const std::string hostName = Player(call, *sender).Get(kUserData).Text("name");
            _presence.SendEvent(guest, kInviteEvent, hostName + "さんからルームへの招待が届きました。");
        }
        transaction.Commit();
    }

    struct Vetted {
        std::string name;
        std::string text;
        std::string signature;
        Seal seal = Seal::kUseless;
    };

    Presence& _presence;
    const std::string _sid;
    const std::string _address;
    struct Claim {
        std::string uuid;
        std::optional<Accounts::Device> device;
    };

    std::optional<Vetted> _vetted;
    /// The device that its events last named, and how many it named that do not play here.
    std::optional<Claim> _claim;
    int _unknownClaims = 0;
    /// The player it named, which only its own calls touch: `Vet` may read it.
    uint32_t _ownId = 0;
    int _silentTicks = 0;
};

Presence::Presence(Context& server) : _server(server), _key(crypto::RandomBytes(32)) {}

std::string Presence::Open(const std::string& address) const {
    // A handshake costs its sender nothing to send again, so nothing is kept for it: a crowd of them from one
    // address can then neither grow the server's memory nor take the place of a client behind it.
    const std::string made = RandomToken(kReadableCharacters, kRandomLength) + std::to_string(_server.SteadyNow());
    return made + kProofMark + ProofOf(_key, made, address);
}

std::unique_ptr<SocketHandler> Presence::Upgrade(const std::string& sid, std::shared_ptr<SocketPeer> peer,
                                                 const std::string& address) {
    const size_t mark = sid.find(kProofMark);
    if (mark == std::string::npos || mark <= kRandomLength || _sessions.contains(sid)) return nullptr;
    const std::string made = sid.substr(0, mark);
    // Compared as digests, so that the time taken tells nothing of how much of a guessed proof was right.
    if (crypto::Sha256Of(sid.substr(mark + 1)) != crypto::Sha256Of(ProofOf(_key, made, address))) return nullptr;
    const int64_t time = std::stoll(made.substr(kRandomLength));
    const int64_t now = _server.SteadyNow();
    if (time > now || now - time > kUpgradeSeconds) return nullptr;
    _sessions[sid] = {.made = time, .peer = std::move(peer)};
    return std::make_unique<Connection>(*this, sid, address);
}

bool Presence::IsOnline(uint32_t ownId) const {
    const std::set<std::string>* sids = SessionsOf(ownId);
    return sids && std::ranges::any_of(*sids, [&](const std::string& sid) {
               const Session& session = _sessions.at(sid);
               return session.isOnline && session.peer;
           });
}

void Presence::SendEvent(uint32_t ownId, const std::string& name, const Json& argument) {
    const std::set<std::string>* sids = SessionsOf(ownId);
    if (!sids) return;
    const std::string frame =
        SocketIo::MessageFrame(SocketIo::MessageTypeId::Event, DumpJson(Json::array({name, argument})));
    for (const std::string& sid : *sids) {
        const Session& session = _sessions.at(sid);
        if (session.isOnline && session.peer) session.peer->Send(frame);
    }
}

void Presence::Know(const std::string& sid, Session& session, uint32_t ownId) {
    if (session.ownId == ownId) return;
    session.ownId = ownId;
    _sidsByOwnId[ownId].insert(sid);
}

void Presence::Forget(const std::string& sid) {
    const auto found = _sessions.find(sid);
    if (found == _sessions.end()) return;
    if (const auto sids = _sidsByOwnId.find(found->second.ownId); sids != _sidsByOwnId.end()) {
        sids->second.erase(sid);
        if (sids->second.empty()) _sidsByOwnId.erase(sids);
    }
    _sessions.erase(found);
}

const std::set<std::string>* Presence::SessionsOf(uint32_t ownId) const {
    const auto found = _sidsByOwnId.find(ownId);
    return found == _sidsByOwnId.end() ? nullptr : &found->second;
}

namespace {

/// The polling handshake: an open record, and the namespace connect that a polling client would read next.
Document Handshake(Call& call) {
    Require(TextAt(call.param, "EIO") == "3" && TextAt(call.param, "transport") == "polling", "not a handshake");
    Require(!call.Has("sid"), "this server does not poll");
    const std::string sid = call.server.Service<Presence>().Open(call.address);
    const Json open = {{"sid", sid},
                       {"upgrades", Json::array({"websocket"})},
                       {"pingInterval", Presence::kPingInterval},
                       {"pingTimeout", Presence::kPingTimeout}};
    return {.body = PollingRecord("0" + DumpJson(open)) + PollingRecord("40"),
            .contentType = "text/plain; charset=UTF-8"};
}

std::unique_ptr<SocketHandler> OpenPresence(Context& server, const HttpRequest& request,
                                            const std::shared_ptr<SocketPeer>& peer) {
    std::string sid;
    bool isWebSocket = false;
    bool isRevision = false;
    const size_t mark = request.target.find('?');
    if (mark == std::string::npos) return nullptr;
    for (const std::string& pair : Split(std::string_view(request.target).substr(mark + 1), '&')) {
        if (pair == "transport=websocket") isWebSocket = true;
        if (pair == "EIO=3") isRevision = true;
        if (pair.starts_with("sid=")) sid = pair.substr(4);
    }
    if (!isWebSocket || !isRevision || sid.empty()) return nullptr;
    return server.Service<Presence>().Upgrade(sid, peer, request.address);
}

const Routes kRoutes{{Presence::kPath, Handshake}};
const SocketRoutes kSockets{{Presence::kPath, OpenPresence}};

}  // namespace
}  // namespace veltrune::server
