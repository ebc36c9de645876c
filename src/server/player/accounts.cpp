#include "server/player/accounts.h"

#include "engine/crypto/crypto.h"
#include "server/player/installations.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"

namespace veltrune::server {

namespace {

const Schema kSchema{R"(
    CREATE TABLE IF NOT EXISTS accounts (
        own_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL DEFAULT '', password_sealed TEXT NOT NULL DEFAULT ''
    );
    CREATE TABLE IF NOT EXISTS devices (
        uuid_digest TEXT PRIMARY KEY, own_id INTEGER NOT NULL, is_retired INTEGER NOT NULL DEFAULT 0
    );
)"};

constexpr size_t kPlayerIdLength = 12;
constexpr size_t kSupportIdLength = 10;
constexpr size_t kPasswordLength = 12;

// A uuid is 128 random bits, so a fast digest cannot be searched.
std::string DigestOf(const std::string& uuid) { return crypto::Hex(crypto::Md5("login:" + uuid)); }
std::string SealingKeyOf(const std::string& uuid) { return crypto::Md5("seal:" + uuid); }

std::string HashKey(const std::string& password) { return "hash " + password; }
auto HashWork(const std::string& password) {
    return [password] { return crypto::HashPassword(password); };
}
std::string HashOf(Call& call, const std::string& password) {
    call.LetOthersGoFirst();
    return call.Slowly<std::string>(HashKey(password), HashWork(password));
}

/// A hash of a password that nobody was told, made as every other is, so that checking it costs the same. Made once,
/// as the server starts, or else by the first check that needs it, never under the server's lock.
const std::string& HashOfNobody() {
    static const std::string hash = crypto::HashPassword(crypto::NewGuid());
    return hash;
}

}  // namespace

void Accounts::Prepare() { HashOfNobody(); }

Json Identity::ToJson() const {
    return {{"own_id", std::to_string(ownId)},
            {"uuid", uuid},
            {"player_id", playerId},
            {"support_id", supportId},
            {"password", password}};
}

Identity Accounts::Create() {
    Identity identity{.uuid = crypto::NewGuid(),
                      .supportId = ToUpper(RandomToken(kReadableCharacters, kSupportIdLength)),
                      .password = _call.Once<std::string>(
                          "new password", [] { return RandomToken(kReadableCharacters, kPasswordLength); })};
    // The hash and the starting rows are made outside the lock in one round, and before the rest, which a pass that
    // only learns that they must be made would do in vain.
    _call.LetOthersGoFirst();
    _call.Ahead<std::string>(HashKey(identity.password), HashWork(identity.password));
    const int64_t start = _call.Once<int64_t>("start", [&] { return _call.now; });
    const Player::Staged rows =
        _call.Slowly<Player::Staged>(fmt::format("starting rows at {}", start),
                                     [&server = _call.server, start] { return MakeStartingRows(server, start); });
    do {
        identity.playerId = RandomToken("123456789", 1) + RandomToken("0123456789", kPlayerIdLength - 1);
    } while (FindByPlayerId(identity.playerId));

    _call.db.Run("INSERT INTO accounts (player_id) VALUES (?)", identity.playerId);
    identity.ownId = static_cast<uint32_t>(_call.db.LastInsertId());
    AddDevice(identity);

    Player player(_call, identity.ownId);
    // A crowd of registrations may have held the call up for seconds since its rows were made, even past the turn
    // of the game day: they are dated as the account, its device and its first login are.
    player.Stage(RestampStartingRows(rows, start, _call.now));
    player.Set(kUserData, {}, {{"player_id", identity.playerId}, {"support_id", identity.supportId}});
    player.WriteStaged();
    return identity;
}

std::optional<Accounts::Device> Accounts::FindDevice(Database& db, const std::string& uuid) {
    const auto row = db.Row("SELECT own_id, is_retired FROM devices WHERE uuid_digest = ?", DigestOf(uuid));
    if (!row) return std::nullopt;
    return Device{NumberAt<uint32_t>(*row, "own_id"), NumberAt(*row, "is_retired") != 0};
}

std::optional<uint32_t> Accounts::FindByPlayerId(const std::string& playerId) const {
    return _call.db.Value<uint32_t>("SELECT own_id FROM accounts WHERE player_id = ?", playerId);
}

bool Accounts::Exists(int64_t ownId) const {
    return _call.db.Value("SELECT 1 FROM accounts WHERE own_id = ?", ownId).has_value();
}

std::optional<uint32_t> Accounts::Verify(const std::string& playerId, const std::string& password) const {
    const auto row = _call.db.Row("SELECT own_id, password_hash FROM accounts WHERE player_id = ?", playerId);
    // An id that nobody holds is checked against a hash of its own all the same: a quicker answer would tell a guesser
    // which ids are taken.
    // Its hash is taken only in the slow work: the first of them may have to make it.
    const std::optional<std::string> hash = row ? std::optional(TextAt(*row, "password_hash")) : std::nullopt;
    _call.LetOthersGoFirst();
    const bool isRight = _call.Slowly<bool>("check " + hash.value_or("nobody") + " " + password, [password, hash] {
        return crypto::VerifyPassword(password, hash ? *hash : HashOfNobody());
    });
    if (!isRight || !row) return std::nullopt;
    return NumberAt<uint32_t>(*row, "own_id");
}

Identity Accounts::Transfer(uint32_t ownId, const std::string& password) {
    const Row data = Player(_call, ownId).Get(kUserData);
    const Identity identity{ownId, crypto::NewGuid(), data.Text("player_id"), data.Text("support_id"), password};
    _call.db.Run("UPDATE devices SET is_retired = 1 WHERE own_id = ?", ownId);
    Installations::Forget(_call, ownId);
    AddDevice(identity);
    return identity;
}

std::string Accounts::Password() const {
    const auto sealed =
        _call.db.Value<std::string>("SELECT password_sealed FROM accounts WHERE own_id = ?", _call.ownId);
    return crypto::AesDecrypt(SealingKeyOf(_call.Text("uuid")), crypto::Base64Decode(sealed.value()));
}

void Accounts::SetPassword(const std::string& password) { StorePassword(_call.ownId, _call.Text("uuid"), password); }

void Accounts::AddDevice(const Identity& identity) {
    _call.db.Run("INSERT INTO devices (uuid_digest, own_id) VALUES (?, ?)", DigestOf(identity.uuid), identity.ownId);
    StorePassword(identity.ownId, identity.uuid, identity.password);
}

void Accounts::StorePassword(uint32_t ownId, const std::string& uuid, const std::string& password) {
    const std::string hash = HashOf(_call, password);
    _call.db.Run("UPDATE accounts SET password_hash = ?, password_sealed = ? WHERE own_id = ?", hash,
                 crypto::Base64Encode(crypto::AesEncrypt(SealingKeyOf(uuid), password)), ownId);
}

std::string RandomToken(std::string_view alphabet, size_t length) {
    // Bytes past the last whole round of the alphabet would favour its first characters.
    const size_t end = 256 - 256 % alphabet.size();
    std::string token;
    while (token.size() < length) {
        const auto byte = static_cast<unsigned char>(crypto::RandomBytes(1).front());
        if (byte < end) token += alphabet[byte % alphabet.size()];
    }
    return token;
}

}  // namespace veltrune::server
