#include "support/costly_calls.h"

#include <fmt/format.h>

#include "engine/storage/storage.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/local_server.h"
#include "support/api_peer.h"

namespace veltrune {
namespace {

/// `text`, a call's members as the client writes them, sealed in the envelope of the server at `host`.
https::Request SealedText(const std::string& host, const std::string& path, const std::string& text) {
    return {.url = fmt::format("https://{}{}", host, path), .form = "data=" + DumpJson(RSACrypto().Encrypt(text))};
}

https::Request Sealed(const std::string& host, const std::string& path, Json param) {
    param["os_type"] = CommonDefine::kOSType;
    return SealedText(host, path, DumpJson(param));
}

}  // namespace

void LeaveSearches(const std::filesystem::path& folder, int count) {
    server::LocalServer made({.dataFolder = folder, .contentFolder = Storage::ContentPath() + "/server"});
    made.With([&](server::Context& context) {
        // Given up (state 5) by as many players, each with a deck stored as a text of 400 bytes.
        context.db.Run(
            "WITH RECURSIVE search(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM search WHERE n < ?) "
            "INSERT INTO versus_battle SELECT 'left' || n, 1, 0, 'crowd', 1000000 + n, 0, printf('%.400c', '1'), '', "
            "5, n, 0, 0, 0, 0, 0, ? FROM search",
            count, context.Now());
    });
}

CostlyCall MakeCostlyCall(Costly kind, const std::string& host, const std::string& uuid) {
    switch (kind) {
        case Costly::kLongCardLists: {
            std::string cardIds = "0";
            for (int card = 0; card < 300'000; ++card) cardIds += ":0";
            return {"long card lists",
                    Sealed(host, "/deck/conf.php", {{"uuid", uuid}, {"deck_no", 1}, {"card_ids", cardIds}})};
        }
        case Costly::kLongWords:
            return {"long words",
                    Sealed(host, "/base/word_check.php", {{"word", std::string(700'000, 'a')}, {"word_kind", 1}})};
        case Costly::kPaddedCalls: {
            // Written as text: a member added to an object is first looked for among those it holds.
            std::string text = DumpJson(Json{{"uuid", uuid}, {"os_type", CommonDefine::kOSType}});
            text.pop_back();
            for (int member = 0; member < 40'000; ++member) text += fmt::format(R"(,"m{0}":{0})", member);
            return {"padded calls", SealedText(host, "/access_check/conf.php", text + '}')};
        }
        case Costly::kTablesAskedAgain: {
            // A server that keeps any text as a device token reads it for each table named.
            ApiPeer(uuid).Call("/notification/set_devicetoken.php", {{"device_token", std::string(700'000, 'a')}});
            std::string tables = "user_setting";
            for (int table = 1; table < 64; ++table) tables += ":user_setting";
            return {"tables asked again",
                    Sealed(host, "/base/user/get_user_data.php", {{"uuid", uuid}, {"list", tables}})};
        }
        case Costly::kSearches:
            return {"searches", Sealed(host, "/battle/matching.php",
                                       {{"uuid", uuid}, {"kind", 1}, {"deck_no", 1}, {"version", "1.0"}})};
        case Costly::kLongTableLists:
            return {"long table lists",
                    Sealed(host, "/base/master/get_master_data.php", {{"list", std::string(700'000, ':')}})};
        case Costly::kLongTimeLists:
            return {"long time lists", Sealed(host, "/base/master/get_master_data.php",
                                              {{"list", "card_master"}, {"update_time", std::string(700'000, ':')}})};
        case Costly::kLongGuesses: {
            const Json room = ApiPeer(uuid).Post("/battle/private/create_room.php", {{"password", "4321"}});
            return {"long guesses", Sealed(host, "/battle/private/check_password.php",
                                           {{"uuid", uuid},
                                            {"room_id", TextAt(room, "room_id")},
                                            {"password", std::string(700'000, '1')}})};
        }
    }
    return {};
}

}  // namespace veltrune
