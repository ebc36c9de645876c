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

std::unique_ptr<websocket::Client> OpenPresence(std::string* sidOut) {
    using namespace std::chrono_literals;
    const std::string node = CommonDefine::GetNodeHost() + ":" + std::to_string(CommonDefine::GetNodePort());
    const https::Response handshake =
        https::Send({.url = "https://" + node + server::Presence::kPath + "?EIO=3&transport=polling"});
    std::smatch sid;
    EXPECT_TRUE(std::regex_search(handshake.body, sid, std::regex(R"re("sid":"([^"]+)")re")));
    if (sidOut) *sidOut = sid[1].str();
    auto socket = std::make_unique<websocket::Client>("wss://" + node + server::Presence::kPath +
                                                      "?EIO=3&transport=websocket&sid=" + sid[1].str());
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
