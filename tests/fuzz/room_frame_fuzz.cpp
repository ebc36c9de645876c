// Frames of the realtime room service, as the client reads them: the lobby and room answers, and the remote calls that
// the other members of a room send through it. The input is a list of records, each a byte that says what happens,
// then a frame up to a line break. The connection is a stand-in that hands over what the record says, so the client's
// own requests (connecting, rooms, calls, syncs) mix with what arrives, and callbacks act back on the service as the
// game's do.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/transport/websocket.h"
#include "net/crypto.h"
#include "net/http_manager.h"
#include "net/room_service.h"

using namespace veltrune;

namespace {

/// What the stand-in link holds.
struct Link {
    std::vector<websocket::Event> pending;
    uint64_t received = 0;
    size_t sent = 0;
    bool isSevered = false;
};

/// The link of the service's current connection, for the records to feed.
Link* current = nullptr;

}  // namespace

// The edges of the service: the link, the envelope of the credentials and the account's parameters.
class veltrune::websocket::Client::Connection : public Link {};

namespace veltrune {

websocket::Client::Client(const std::string&, Options) : _connection(std::make_shared<Connection>()) {
    current = _connection.get();
}
websocket::Client::~Client() {
    if (current == static_cast<Link*>(_connection.get())) current = nullptr;
}
void websocket::Client::Send(std::string text) {
    if (!_connection->isSevered) _connection->sent += text.size();
}
void websocket::Client::Close() { _connection->pending.push_back({Event::Kind::kClosed, ""}); }
std::vector<websocket::Event> websocket::Client::Poll() { return std::exchange(_connection->pending, {}); }
bool websocket::Client::IsOpen() const { return true; }
bool websocket::Client::IsClosed() const { return false; }
uint64_t websocket::Client::ReceivedCount() const { return _connection->received; }
void websocket::Client::Sever() { _connection->isSevered = true; }

RSACrypto::RSACrypto() = default;
Json RSACrypto::Encrypt(std::string_view data) const { return {{"data", std::string(data)}, {"h", ""}}; }
void HttpManager::AddCommonParam(Json& param) { param["uuid"] = "fuzz"; }

}  // namespace veltrune

namespace {

/// Acts back on the service from its callbacks, as the game does: a flag of the record says how.
struct Game : RoomService::Callbacks {
    void OnJoinedLobby() override {
        if (reaction == 1) service->CreateRoom("a", 30'000);
        if (reaction == 2) service->JoinRoom("a");
    }
    void OnJoinedRoom() override {
        if (reaction == 1) service->RemoteCall(RoomService::Target::kOtherBuffered, "o", "m", "{}");
        if (reaction == 2) service->Sync();
    }
    void OnCreatedRoom() override { OnJoinedRoom(); }
    void OnRemoteCall(uint32_t, const std::string& objectName, const std::string& methodName,
                      const std::optional<std::string>& param) override {
        if (reaction == 1) service->RemoteCall(RoomService::Target::kAll, objectName, methodName, param);
        if (reaction == 2) service->Disconnect();
    }
    void OnSynced(bool) override {
        if (reaction == 2) service->Disconnect();
    }
    void OnPlayerLeftRoom(const std::string&) override {
        if (reaction == 2) service->Disconnect();
    }
    void OnConnectionLost() override {
        if (reaction == 1) service->Connect("1");
    }

    RoomService* service = nullptr;
    int reaction = 0;
};

/// What the client itself asks for.
void Request(RoomService& service, uint8_t what, std::string_view frame) {
    const std::string text(frame);
    switch (what % 9) {
        case 0: service.Connect("1"); break;
        case 1: service.CreateRoom(text, 30'000); break;
        case 2: service.JoinRoom(text); break;
        case 3: service.RemoteCall(RoomService::Target::kAllBuffered, "o", "m", text); break;
        case 4: service.RemoteCall(static_cast<RoomService::Target>(what / 9 % 5), "o", text, std::nullopt); break;
        case 5: service.Sync(); break;
        case 6: service.Disconnect(); break;
        case 7: service.Sever(); break;
        default: (void)service.IncomingCommands();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Game game;
    RoomService service(game);
    game.service = &service;
    service.SetPlayerName("fuzz");
    service.Connect("1");
    if (current) current->pending.push_back({websocket::Event::Kind::kOpen, ""});
    while (!input.empty()) {
        const auto head = static_cast<uint8_t>(input[0]);
        const size_t end = input.find('\n', 1);
        const std::string_view frame = input.substr(1, end == input.npos ? input.npos : end - 1);
        input.remove_prefix(end == input.npos ? input.size() : end + 1);

        // The top two bits say what happens: a frame arrives, the client asks for something, the current closes, or a
        // frame arrives while the game reacts to callbacks. The low bits pick the request or the reaction.
        game.reaction = 0;
        switch (head >> 6) {
            case 0:
            case 3:
                if (current) {
                    current->pending.push_back({websocket::Event::Kind::kText, std::string(frame)});
                    ++current->received;
                }
                if (head >> 6 == 3) game.reaction = head % 3;
                break;
            case 1: Request(service, head & 0x3f, frame); break;
            default:
                if (current) current->pending.push_back({websocket::Event::Kind::kClosed, std::string(frame)});
                game.reaction = head % 3;
        }
        service.Service();
    }
    service.Disconnect();
    service.Service();
    return 0;
}
