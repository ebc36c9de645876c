#include "support/known_crowd.h"

#include <fmt/format.h>

#include <chrono>
#include <regex>

#include "engine/base/text.h"
#include "net/common_define.h"
#include "server/presence/presence.h"
#include "support/address_caller.h"
#include "support/api_peer.h"
#include "support/presence_peer.h"

namespace veltrune {

std::vector<server::Identity> NewAccounts(int port, int count, const std::string& common, int everyNth) {
    std::vector<server::Identity> accounts;
    for (int account = 0; account < count; ++account) {
        const AddressCaller from(fmt::format("127.2.{}.{}", account / 2500, 1 + account / 10 % 250), port);
        const auto reply = from.Ask("/user/regist_conf.php", Json::object());
        if (!reply || reply->code != ServerReturnCode::kSuccess) continue;
        server::Identity identity{.ownId = Parse<uint32_t>(TextAt(reply->payload, "own_id")),
                                  .uuid = TextAt(reply->payload, "uuid"),
                                  .playerId = TextAt(reply->payload, "player_id")};
        if (!common.empty() && account % everyNth == 0)
            ApiPeer(identity).Call("/user/pass_conf.php", {{"password", common}});
        accounts.push_back(std::move(identity));
    }
    return accounts;
}

std::vector<std::string> CrowdAddresses(int count) {
    std::vector<std::string> addresses;
    for (int index = 0; index < count; ++index) addresses.push_back(fmt::format("127.0.1.{}", index + 1));
    return addresses;
}

KnownCrowd::KnownCrowd(const std::string& address, int port, const std::vector<server::Identity>& players) {
    const websocket::Options from{.localAddress = address};
    const AddressCaller caller(address, port);
    const std::string node =
        fmt::format("wss://{}:{}{}", CommonDefine::GetNodeHost(), CommonDefine::GetNodePort(), server::Presence::kPath);
    // Every polling handshake first: once the sockets hold all of the address's places, a call would only wait.
    std::vector<std::string> sids;
    for (size_t index = 0; index < players.size(); ++index) {
        const std::optional<std::string> given =
            caller.Get(std::string(server::Presence::kPath) + "?EIO=3&transport=polling");
        std::smatch sid;
        sids.push_back(given && std::regex_search(*given, sid, std::regex(R"re("sid":"([^"]+)")re")) ? sid[1].str()
                                                                                                     : "");
    }
    for (size_t index = 0; index < players.size(); ++index) {
        _relays.push_back(std::make_unique<RelayPeer>(players[index], RelayPeer::kVersion, from));
        if (sids[index].empty()) continue;
        auto presence =
            std::make_unique<websocket::Client>(node + "?EIO=3&transport=websocket&sid=" + sids[index], from);
        presence->Send("2probe");
        presence->Send("5");
        presence->Send(SignedPresenceEvent("online", players[index].uuid, {{"socket_id", sids[index]}}));
        _presences.push_back(std::move(presence));
    }
    for (const std::unique_ptr<RelayPeer>& relay : _relays) {
        _welcomed += relay->Await("lobby", std::chrono::seconds(10)).is_null() ? 0 : 1;
    }
}

int KnownCrowd::Open() {
    int open = 0;
    for (const std::unique_ptr<RelayPeer>& relay : _relays) open += relay->IsClosed() ? 0 : 1;
    for (const std::unique_ptr<websocket::Client>& presence : _presences) open += presence->IsClosed() ? 0 : 1;
    return open;
}

}  // namespace veltrune
