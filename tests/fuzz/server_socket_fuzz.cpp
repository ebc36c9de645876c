// Frames that the server's WebSocket handlers read: the room relay's, from three players who have said hello, and
// the presence channel's. The input is a list of records, each a byte that says who acts and how, then a frame up to a
// line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crypto/crypto.h"
#include "engine/crypto/rsa_key.h"
#include "engine/transport/https.h"
#include "server/context.h"
#include "server/local_server.h"
#include "server/player/starting_state.h"
#include "server/presence/presence.h"
#include "server/room_relay.h"

using namespace veltrune;
using namespace veltrune::server;

namespace {

// Takes the place of a connection: sent text is only counted, and a close only raises a flag. The
// record loop acts on that flag once the handler has returned, so no handler is destroyed inside
// its own call.
struct Peer : SocketPeer {
    void Send(SharedText text) override { sent += text->size(); }
    void Close() override { isClosed = true; }
    void MarkKnown(uint32_t) override { isKnown = true; }
    size_t sent = 0;
    bool isKnown = false;
    bool isClosed = false;
};

// The greeting is built once at start-up and sent again at each reconnection.
struct Player {
    std::string hello;
};

// The peer is shared with the handler. For the presence channel the handler stays null until its
// first frame arrives.
struct Session {
    std::shared_ptr<Peer> peer;
    std::unique_ptr<SocketHandler> handler;
};

// Lives for the whole process, because serverContext points into it and is used by every input.
std::unique_ptr<LocalServer> localServer;
/// Nothing else reaches the server, so its handlers are called here directly, outside a transaction as the listener
/// calls them.
Context* serverContext = nullptr;
// The position here is also the player's index among the relay sessions.
std::vector<Player> players;

// The digest is taken over the plain JSON, before Base64: MD5, written as hex, encrypted with the
// public key, then Base64 and escaping. Hashing the encoded text instead would give a digest that
// does not belong to the payload.
std::string Envelope(const crypto::RsaKey& key, const Json& payload) {
    const std::string text = DumpJson(payload);
    const std::string digest = crypto::Base64Encode(key.Encrypt(crypto::Hex(crypto::Md5(text))));
    return DumpJson({{"data", crypto::Base64Encode(text)}, {"h", https::Escape(digest)}});
}

Session OpenRelay(Context& context, size_t player) {
    Session session{std::make_shared<Peer>()};
    session.handler = context.Service<RoomRelay>().Open(session.peer);
    session.handler->OnText(players[player].hello);
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* content = std::getenv("VELTRUNE_CONTENT");
    if (!content) {
        fprintf(stderr, "VELTRUNE_CONTENT must name the baked content folder\n");
        std::exit(1);
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "veltrune-server-socket-fuzz";
    // Clears what an earlier run left, so the players are created on an empty data folder.
    std::filesystem::remove_all(folder);
    localServer =
        std::make_unique<LocalServer>(ServerOptions{.dataFolder = folder,
                                                    .contentFolder = std::filesystem::path(content) / "server",
                                                    .keyFolder = std::filesystem::path(content) / "../test-keys"});
    const crypto::RsaKey key = crypto::RsaKey::FromPublicXml(localServer->Profile().publicKey);
    serverContext = localServer->With([&](Context& context) {
        for (int player = 0; player < 3; ++player) {
            const Identity identity = CreateVeteran(context);
            const Json credentials{{"version", "1"}, {"name", "fuzz"}, {"uuid", identity.uuid}, {"os_type", 1}};
            players.push_back({DumpJson({{"op", "hello"}, {"version", "1"}, {"auth", Envelope(key, credentials)}})});
            // Each player is admitted to both rooms, so that frames naming "a" or "b" can get past
            // admission.
            for (const char* room : {"a", "b"}) context.Service<RoomRelay>().Admit(room, identity.ownId);
        }
        return &context;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    {
        Context& context = *serverContext;
        std::vector<Session> relay;
        for (size_t player = 0; player < players.size(); ++player) relay.push_back(OpenRelay(context, player));
        Session presence{std::make_shared<Peer>()};
        while (!input.empty()) {
            const auto head = static_cast<uint8_t>(input[0]);
            // The search starts after the head byte, which may itself be a line break. For a head,
            // "abc" and a line break, end is 4, the frame takes 3 characters and 5 are removed.
            const size_t end = input.find('\n', 1);
            const std::string_view frame = input.substr(1, end == input.npos ? input.npos : end - 1);
            input.remove_prefix(end == input.npos ? input.size() : end + 1);

            // The top two bits say what happens: a relay frame, a tick, a reconnection or a presence frame.
            const size_t player = head % 3;
            // The player comes from the whole byte, top bits included: 0x85 gives 133 % 3 = 1 and
            // 0x85 >> 6 = 2, so player 1 reconnects.
            switch (head >> 6) {
                case 0: relay[player].handler->OnText(frame); break;
                case 1: relay[player].handler->OnTick(); break;
                case 2:
                    relay[player].handler->OnClose();
                    relay[player] = OpenRelay(context, player);
                    break;
                default:
                    // Opened on the first presence frame and kept for the rest of the input. If
                    // the upgrade gives no handler, the frame is dropped and the next one tries
                    // again.
                    if (!presence.handler) {
                        const std::string sid = context.Service<Presence>().Open();
                        presence.handler = context.Service<Presence>().Upgrade(sid, presence.peer);
                    }
                    if (presence.handler) presence.handler->OnText(frame);
            }
            // All sessions are looked at after each record, since one player's frame may make the
            // relay close another's. The old handler is told and destroyed before its successor
            // opens; the index follows from the session's place in the vector.
            for (Session& session : relay) {
                if (!session.peer->isClosed) continue;
                session.handler->OnClose();
                session.handler.reset();
                session = OpenRelay(context, &session - relay.data());
            }
        }
        // The server carries over to the next input, so the handlers must hear that their
        // connections are gone.
        for (Session& session : relay) session.handler->OnClose();
        if (presence.handler) presence.handler->OnClose();
    }
    return 0;
}
