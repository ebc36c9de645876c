#include "server/call_replies.h"

#include "engine/crypto/crypto.h"
#include "shared/call_id.h"

namespace veltrune::server {
namespace {

const Schema kSchema{
    "CREATE TABLE IF NOT EXISTS call_reply (own_id INTEGER NOT NULL, call_id TEXT NOT NULL, path TEXT NOT NULL, "
    "reply TEXT NOT NULL, made INTEGER NOT NULL, PRIMARY KEY (own_id, call_id));"
    "CREATE INDEX IF NOT EXISTS call_reply_made ON call_reply (made);"};

/// The client retries a lost reply while its time-out message is shown, which may be for hours.
constexpr int64_t kKeepSeconds = int64_t{24} * 60 * 60;
/// The client sends one call at a time and retries only the one in flight, so a few replies a player are plenty.
constexpr int64_t kKeptForEachPlayer = 16;

std::optional<std::string> IdOf(const Call& call) {
    const Json& id = Member(call.param, kCallIdKey);
    if (id.is_null()) return std::nullopt;
    Require(id.is_string() && !id.get_ref<const std::string&>().empty() &&
                id.get_ref<const std::string&>().size() <= kMostCallIdLength,
            "the call's id is not one");
    return id.get<std::string>();
}

/// A reply may carry a device's secrets (a new account's uuid and password, a transfer's), which the server otherwise
/// keeps only as digests. So a reply is kept sealed under its call's id, which only the caller knows, and the id
/// itself only as a digest: the file alone opens none of them.
std::string KeyOf(const std::string& id) { return crypto::Hex(crypto::Md5("call:" + id)); }
std::string SealOf(const std::string& id) { return crypto::Md5("reply:" + id); }

}  // namespace

CallReplies::CallReplies(Call& call, std::string path)
    : _call(call),
      _path(std::move(path)),
      _id(IdOf(call)),
      _ownId(call.ownId),
      _changesBefore(call.db.TotalChanges()) {}

std::optional<Json> CallReplies::Find() const {
    if (!_id) return std::nullopt;
    const std::optional<Json> row =
        _call.db.Row("SELECT path, reply FROM call_reply WHERE own_id = ? AND call_id = ?", _ownId, KeyOf(*_id));
    if (!row) return std::nullopt;
    Require(TextAt(*row, "path") == _path, "the call's id came again with another path");
    return Json::parse(crypto::AesDecrypt(SealOf(*_id), crypto::Base64Decode(TextAt(*row, "reply"))));
}

void CallReplies::Keep(const Json& reply) const {
    if (!_id || _call.db.TotalChanges() == _changesBefore) return;
    _call.db.Run("INSERT INTO call_reply (own_id, call_id, path, reply, made) VALUES (?, ?, ?, ?, ?)", _ownId,
                 KeyOf(*_id), _path, crypto::Base64Encode(crypto::AesEncrypt(SealOf(*_id), DumpJson(reply))),
                 _call.now);
    _call.db.Run("DELETE FROM call_reply WHERE made < ?", _call.now - kKeepSeconds);
    // Calls open to anyone share the sender 0, and are few: they go by age alone.
    if (_ownId == 0) return;
    _call.db.Run(
        "DELETE FROM call_reply WHERE own_id = ? AND rowid NOT IN "
        "(SELECT rowid FROM call_reply WHERE own_id = ? ORDER BY rowid DESC LIMIT ?)",
        _ownId, _ownId, kKeptForEachPlayer);
}

}  // namespace veltrune::server
