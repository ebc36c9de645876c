#include "engine/base/date_time.h"
#include "server/api.h"
#include "server/guards/word_check.h"

namespace veltrune::server {
namespace {

constexpr int kUserNameKind = 1;
constexpr int kDeckNameKind = 2;

Document GetServerTime(Call& call) { return {std::to_string(call.now), "text/plain"}; }

/// The dates of every reply are the server's clock readings: a client in another zone needs this to tell the moment.
Document GetUtcOffset(Call& call) { return {std::to_string(DateTime::UtcOffsetAt(call.now)), "text/plain"}; }

/// Getting through the gate is the whole check.
Json CheckAccess(Call&) { return {}; }

Json CheckName(Call& call) {
    const bool isUserName = call.Int("word_kind", kUserNameKind, kDeckNameKind) == kUserNameKind;
    const WordFlg verdict = CheckWord(call.Text("word"), isUserName ? SettingMax::kUserName : SettingMax::kDeckName);
    return {{"flg", std::to_string(static_cast<int>(verdict))}};
}

const Routes kRoutes{{"/access_check/conf.php", CheckAccess}, {"/base/word_check.php", CheckName, Access::kAnyone}};
const Routes kPlainRoutes{{"/time/get_server_time.php", GetServerTime}, {"/time/get_utc_offset.php", GetUtcOffset}};

}  // namespace
}  // namespace veltrune::server
