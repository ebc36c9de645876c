#include <algorithm>

#include "server/player/accounts.h"
#include "server/player/campaigns.h"
#include "server/player/events.h"
#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

/// A table's name, once each: a name asked for again would have the same table read and sent again.
std::vector<std::string> RequestedNames(const Call& call) {
    constexpr size_t kMaxTables = 64;
    const std::string list = call.Text("list");
    // Counted before they are read, so that a list of any length costs no more than one of 64 names.
    Require(static_cast<size_t>(std::ranges::count(list, ':')) < kMaxTables, "too many tables");
    std::vector<std::string> names = Split(list, ':');
    std::vector<std::string> sorted = names;
    std::ranges::sort(sorted);
    Require(std::ranges::adjacent_find(sorted) == sorted.end(), "a table is asked for twice");
    return names;
}

Json GetMasterData(Call& call) {
    const std::vector<std::string> names = RequestedNames(call);
    // One time a table, empty where the client has none, counted before they are read as the names are.
    const std::string times = TextAt(call.param, "update_time");
    Require(static_cast<size_t>(std::ranges::count(times, ':')) < names.size(), "more times than tables");
    std::vector<std::string> cachedTimes = Split(times, ':');
    cachedTimes.resize(names.size());

    // A table that has not been read and signed yet, as in the server's first seconds or at the turn of a table's
    // period, is made outside the lock, all of the call's at once.
    MasterData& master = call.server.Service<MasterData>();
    std::vector<std::string> unready;
    for (const std::string& name : names) {
        if (!master.Ready(name, call.now)) unready.push_back(name);
    }
    if (!unready.empty()) {
        call.Slowly<bool>(fmt::format("publish {} at {}", Join(unready, ":"), call.now),
                          [&master, unready, now = call.now] {
                              for (const std::string& name : unready) master.Publish(name, now);
                              return true;
                          });
    }
    Json reply;
    for (size_t i = 0; i < names.size(); ++i) {
        const MasterData::Published& table = master.Publish(names[i], call.now);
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

/// Each table's text; `SignEach` signs them.
Json GetUserData(Call& call) {
    Json reply;
    for (const std::string& name : RequestedNames(call)) {
        Player player(call);
        reply[name] = DumpJson(UserPayload(player, name));
    }
    return reply;
}

/// Each table is signed on its own, as the client checks it.
Json SignEach(const Context& server, Json tables) {
    for (auto& [name, text] : tables.items()) text = DumpJson(server.Sign(text.get_ref<const std::string&>()));
    return tables;
}

const Routes kRoutes{
    // Definitions are no secret, and the debug scenes load them without logging in.
    {"/base/master/get_master_data.php", GetMasterData, Access::kAnyone},
    // The login's own tables.
    {"/base/user/get_user_data.php", GetUserData, Access::kPlayerAnyDay, SignEach},
};

}  // namespace
}  // namespace veltrune::server
