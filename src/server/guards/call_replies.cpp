#include "server/guards/call_replies.h"

#include "engine/crypto/crypto.h"
#include "shared/call_id.h"

namespace veltrune::server {
namespace {

// A reply is kept under the digest of its id and that of the whole call, so that another call with a stranger's id
// never gets it.
const Schema kSchema{
    "CREATE TABLE IF NOT EXISTS kept_reply (own_id INTEGER NOT NULL, call_id TEXT NOT NULL, whole TEXT NOT NULL, "
    "path TEXT NOT NULL, reply TEXT NOT NULL, made INTEGER NOT NULL, PRIMARY KEY (own_id, call_id, whole));"
    "CREATE INDEX IF NOT EXISTS kept_reply_made ON kept_reply (made);"};

/// The client retries a lost reply while its time-out message is shown, which may be for hours.
constexpr int64_t kKeepSeconds = int64_t{24} * 60 * 60;
/// The client sends one call at a time and retries only the one in flight, so a few replies a player are plenty.
constexpr int64_t kKeptForEachPlayer = 16;

std::optional<std::string> IdOf(const Json& id) {
    if (id.is_null()) return std::nullopt;
    Require(id.is_string() && !id.get_ref<const std::string&>().empty() &&
                id.get_ref<const std::string&>().size() <= kMostCallIdLength,
            "the call's id is not one");
    return id.get<std::string>();
}

/// A reply may carry a device's secrets (a new account's uuid and password, a transfer's), which the server otherwise
/// keeps only as digests. So a reply is kept sealed under the whole call, which only its caller knows, and the id and
/// the call themselves only as digests: the file alone opens none of them.
std::string KeyOf(const std::string& id) { return crypto::Hex(crypto::Sha256Of("call:" + id)); }

}  // namespace

CallReplies::Print CallReplies::PrintOf(const std::string& path, const Json& param) {
    // The call as its client sends it each time: the same path and members, in the same order, whatever the network.
    // It holds the id and any password. A call without an id is applied each time, and needs no digests.
    Json id = Member(param, kCallIdKey);
    if (id.is_null()) return {};
    const std::string whole = path + '\n' + DumpJson(param);
    return {.id = std::move(id),
            .whole = crypto::Hex(crypto::Sha256Of("whole:" + whole)),
            .seal = crypto::Md5("reply:" + whole)};
}

CallReplies::CallReplies(Call& call, std::string path, const Print& print)
    : _call(call),
      _path(std::move(path)),
      _print(print),
      _id(IdOf(print.id)),
      _ownId(call.ownId),
      _changesBefore(call.db.TotalChanges()) {}

std::optional<Json> CallReplies::Find() const {
    if (!_id) return std::nullopt;
    const std::string& whole = _print.whole;
    std::optional<Json> row;
    if (_ownId == 0) {
        // Strangers share this sender, and an id of one of them may be learned or guessed: only the very same call
        // gets the reply, and another call under that id is a call of its own.
        row = _call.db.Row("SELECT reply FROM kept_reply WHERE own_id = 0 AND call_id = ? AND whole = ?", KeyOf(*_id),
                           whole);
    } else {
        row = _call.db.Row("SELECT whole, reply FROM kept_reply WHERE own_id = ? AND call_id = ?", _ownId, KeyOf(*_id));
        Require(!row || TextAt(*row, "whole") == whole, "the call's id came again with another call");
    }
    if (!row) return std::nullopt;
    return Json::parse(crypto::AesDecrypt(_print.seal, crypto::Base64Decode(TextAt(*row, "reply"))));
}

void CallReplies::Keep(const Json& reply) const {
    if (!_id || _call.db.TotalChanges() == _changesBefore) return;
    _call.db.Run("INSERT INTO kept_reply (own_id, call_id, whole, path, reply, made) VALUES (?, ?, ?, ?, ?, ?)", _ownId,
                 KeyOf(*_id), _print.whole, _path,
                 crypto::Base64Encode(crypto::AesEncrypt(_print.seal, DumpJson(reply))), _call.steadyNow);
    _call.db.Run("DELETE FROM kept_reply WHERE made < ?", _call.steadyNow - kKeepSeconds);
    // Calls open to anyone share the sender 0, and are few: they go by age alone.
    if (_ownId == 0) return;
    _call.db.Run(
        "DELETE FROM kept_reply WHERE own_id = ? AND rowid NOT IN "
        "(SELECT rowid FROM kept_reply WHERE own_id = ? ORDER BY rowid DESC LIMIT ?)",
        _ownId, _ownId, kKeptForEachPlayer);
}

}  // namespace veltrune::server
