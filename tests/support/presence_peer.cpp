#include "support/presence_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/presence/presence.h"

namespace veltrune {

namespace {

std::string Node() { return CommonDefine::GetNodeHost() + ":" + std::to_string(CommonDefine::GetNodePort()); }

}  // namespace

std::string PresenceHandshake() {
    const https::Response handshake =
        https::Send({.url = "https://" + Node() + server::Presence::kPath + "?EIO=3&transport=polling"});
    std::smatch sid;
    if (!std::regex_search(handshake.body, sid, std::regex(R"re("sid":"([^"]+)")re"))) return {};
    return sid[1].str();
}

std::unique_ptr<websocket::Client> OpenPresence(std::string* sidOut, websocket::Options options) {
    using namespace std::chrono_literals;
    const std::string sid = PresenceHandshake();
    EXPECT_FALSE(sid.empty());
    if (sidOut) *sidOut = sid;
    auto socket = std::make_unique<websocket::Client>(
        "wss://" + Node() + server::Presence::kPath + "?EIO=3&transport=websocket&sid=" + sid, std::move(options));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!socket->IsOpen() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(socket->IsOpen());
    socket->Send("2probe");
    socket->Send("5");
    return socket;
}

std::string SignedPresenceEvent(const std::string& name, const std::string& uuid, Json data) {
    data["uuid"] = uuid;
    const std::string text = DumpJson(data);
    return "42" + DumpJson(Json::array({name, text, RSACrypto().CreateSignature(text)}));
}

}  // namespace veltrune
