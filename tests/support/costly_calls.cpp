#include "support/costly_calls.h"

#include <fmt/format.h>

#include "engine/storage/storage.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/local_server.h"
#include "support/api_peer.h"

namespace veltrune {
namespace {

https::Request Sealed(const std::string& host, const std::string& path, Json param) {
    param["os_type"] = CommonDefine::kOSType;
    return {.url = fmt::format("https://{}{}", host, path),
            .form = "data=" + DumpJson(RSACrypto().Encrypt(DumpJson(param)))};
}

}  // namespace

void LeaveSearches(const std::filesystem::path& folder, int count) {
    server::LocalServer made({.dataFolder = folder, .contentFolder = Storage::ContentPath() + "/server"});
    made.With([&](server::Context& context) {
        // Given up (state 5) by as many players, each with a deck of 40 shuffled cards.
        context.db.Run(
            "WITH RECURSIVE search(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM search WHERE n < ?) "
            "INSERT INTO versus_battle SELECT 'left' || n, 1, 0, 'crowd', 1000000 + n, 0, printf('%.400c', '1'), '', "
            "5, n, 0, 0, 0, 0, 0, ? FROM search",
            count, context.Now());
    });
}

std::vector<CostlyCall> CostlyCalls(const std::string& host, const std::string& uuid) {
    const std::string longText(700'000, 'a');
    ApiPeer(uuid).Call("/notification/set_devicetoken.php", {{"device_token", longText}});
    std::string cardIds = "0";
    for (int card = 0; card < 300'000; ++card) cardIds += ":0";
    Json padded = {{"uuid", uuid}};
    for (int member = 0; member < 40'000; ++member) padded[fmt::format("m{}", member)] = member;
    std::string tables = "user_setting";
    for (int table = 1; table < 64; ++table) tables += ":user_setting";
    return {
        {"long card lists", Sealed(host, "/deck/conf.php", {{"uuid", uuid}, {"deck_no", 1}, {"card_ids", cardIds}})},
        {"long words", Sealed(host, "/base/word_check.php", {{"word", longText}, {"word_kind", 1}})},
        {"padded calls", Sealed(host, "/access_check/conf.php", padded)},
        {"tables asked again", Sealed(host, "/base/user/get_user_data.php", {{"uuid", uuid}, {"list", tables}})},
        {"searches",
         Sealed(host, "/battle/matching.php", {{"uuid", uuid}, {"kind", 1}, {"deck_no", 1}, {"version", "1.0"}})},
    };
}

}  // namespace veltrune
