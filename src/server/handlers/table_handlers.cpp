
#include "server/player/accounts.h"
#include "server/player/campaigns.h"
#include "server/player/events.h"
#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

std::vector<std::string> RequestedNames(const Call& call) {
    constexpr size_t kMaxTables = 64;
    std::vector<std::string> names = Split(call.Text("list"), ':');
    Require(names.size() <= kMaxTables, "too many tables");
    return names;
}

Json GetMasterData(Call& call) {
    const std::vector<std::string> names = RequestedNames(call);
    std::vector<std::string> cachedTimes = Split(TextAt(call.param, "update_time"), ':');
    cachedTimes.resize(names.size());

    Json reply;
    for (size_t i = 0; i < names.size(); ++i) {
        const MasterData::Published& table = call.server.Service<MasterData>().Publish(names[i], call.now);
        reply[names[i]] = cachedTimes[i] == table.updateTime ? R"({"use_cache":"1"})" : table.entry;
    }
    return reply;
}

Json UserPayload(Player& player, const std::string& name) {
    if (name == "user_transfer") {
        return PayloadOf({Row({{"own_id", player.ownId},
                               {"player_id", player.Get(kUserData).Text("player_id")},
                               {"pass", Accounts(player.call).Password()}})});
    }
    const PlayerTable* table = FindLoadableTable(name);
    Require(table != nullptr, "no such user table");
    // What the client counts by the server's clock is brought into the present period first.
    if (table == &kUserEvent) StartEventRounds(player);
    if (table == &kUserGachaCampaign) StartCampaignCounts(player);
    return player.Payload(*table);
}

Json GetUserData(Call& call) {
    Json reply;
    for (const std::string& name : RequestedNames(call)) {
        Player player(call);
        reply[name] = DumpJson(call.server.Sign(DumpJson(UserPayload(player, name))));
    }
    return reply;
}

const Routes kRoutes{
    // Definitions are no secret, and the debug scenes load them without logging in.
    {"/base/master/get_master_data.php", GetMasterData, Access::kAnyone},
    // The login's own tables.
    {"/base/user/get_user_data.php", GetUserData, Access::kPlayerAnyDay},
};

}  // namespace
}  // namespace veltrune::server
