#include "server/api.h"
#include "server/word_check.h"

namespace veltrune::server {
namespace {

constexpr int kUserNameKind = 1;
constexpr int kDeckNameKind = 2;

Document GetServerTime(Call& call) { return {std::to_string(call.now), "text/plain"}; }

/// Getting through the gate is the whole check.
Json CheckAccess(Call&) { return {}; }

Json CheckName(Call& call) {
    const bool isUserName = call.Int("word_kind", kUserNameKind, kDeckNameKind) == kUserNameKind;
    const WordFlg verdict = CheckWord(call.Text("word"), isUserName ? SettingMax::kUserName : SettingMax::kDeckName);
    return {{"flg", std::to_string(static_cast<int>(verdict))}};
}

const Routes kRoutes{{"/access_check/conf.php", CheckAccess}, {"/base/word_check.php", CheckName, Access::kAnyone}};
const Routes kPlainRoutes{{"/time/get_server_time.php", GetServerTime}};

}  // namespace
}  // namespace veltrune::server
