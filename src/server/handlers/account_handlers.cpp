#include <algorithm>
#include <cctype>

#include "server/dice.h"
#include "server/guards/attempt_limiter.h"
#include "server/guards/password_guard.h"
#include "server/guards/word_check.h"
#include "server/player/accounts.h"
#include "server/player/login_day.h"
#include "server/player/player_tables.h"
#include "server/player/versus_battles.h"
#include "shared/unknown_device.h"

namespace veltrune::server {
namespace {

/// Friends see a player as present for a minute after the recorded time.
constexpr int64_t kVisitSeconds = 30;
constexpr size_t kMinPasswordLength = 6;
constexpr size_t kMaxPasswordLength = 12;
constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 60 * kMinute;
/// The maintenance message is the one through which the server tells the title why it cannot go on.
constexpr char kRegistrationsHeldText[] =
    "新規登録が続いたため、#nしばらく登録できません。#n時間をおいてお試しください。";

constexpr char kTransferGuessesHeldText[] =
    "パスワードを続けて間違えたため、#nしばらく引き継ぎできません。#n時間をおいてお試しください。";
constexpr char kTransferAddressHeldText[] =
    "同じネットワークから続けて間違えたため、#nしばらく引き継ぎできません。#n時間をおいてお試しください。";

/// Transfer passwords are open to anyone who knows a player id, and players share those to find friends.
struct TransferGuesses : PasswordGuard {
    TransferGuesses() : PasswordGuard("transfer password", CrowdLock::kNone) {}
};

/// Each account costs the disk about 21 KiB, so no address may make them without end.
struct Registrations : AttemptLimiter {
    Registrations() : AttemptLimiter({.freeAttempts = 10, .firstWait = kMinute, .longestWait = kHour}) {}
};

bool IsBanned(const Row& data) { return static_cast<UserState>(data.Int("state")) == UserState::kBan; }

void RecordVisit(Player& player, const Row& data) {
    const int64_t last = data.Time("login_date");
    const int64_t days = GameDay(player.call.now) - GameDay(last);
    if (days == 0 && std::abs(player.call.now - last) < kVisitSeconds) return;

    Json changes = {{"login_date", player.Now()}};
    if (days > 0) {
        changes["login_cnt"] = data.Int("login_cnt") + 1;
        changes["con_login_cnt"] = days == 1 ? data.Int("con_login_cnt") + 1 : 1;
    }
    player.Set(kUserData, {}, changes);
}

Accounts::Device RequireDevice(Call& call) {
    const auto device = Accounts(call).FindDevice(call.Text("uuid"));
    // The code stays the plain error; the text lets the client tell a device it must start anew or move over.
    if (!device) throw Refusal("unknown device", ServerReturnCode::kConnectError, kUnknownDeviceText);
    return *device;
}

void AdmitPlayer(Call& call, Access access) {
    const Accounts::Device device = RequireDevice(call);
    if (device.isRetired) throw Refusal("the account has moved to another device", ServerReturnCode::kTransferred);
    call.ownId = device.ownId;

    Player player(call);
    const Row data = player.Get(kUserData);
    if (IsBanned(data)) throw Refusal("the account is banned", ServerReturnCode::kAccountBan, data.Text("player_id"));
    if (access == Access::kPlayer && LoginDay(player).HasTurned() && !IsInVersusBattle(player)) {
        throw Refusal("the game day has turned since the login", ServerReturnCode::kLogin);
    }
    RecordVisit(player, data);
}

Identity CreateAccount(Call& call) {
    const Identity identity = Accounts(call).Create();
    Player player(call, identity.ownId);
    LoginDay(player).Record();
    return identity;
}

Json Register(Call& call) {
    // A call from within the server's own process has no address, and is not limited.
    if (call.address.empty()) return CreateAccount(call).ToJson();
    Registrations& registrations = call.server.Service<Registrations>();
    if (const int64_t wait = registrations.Wait(call.address, call.steadyNow); wait > 0) {
        throw Refusal(fmt::format("registrations from {} are held back for {} s", call.address, wait),
                      ServerReturnCode::kMainte, kRegistrationsHeldText);
    }
    Json identity = CreateAccount(call).ToJson();
    call.db.AfterCommit(
        [&registrations, address = call.address, now = call.steadyNow] { registrations.Count(address, now); });
    return identity;
}

Json RegisterOrLogIn(Call& call) {
    if (call.Text("uuid").empty()) return Register(call);
    AdmitPlayer(call, Access::kPlayerAnyDay);
    Player player(call);
    LoginDay(player).Record();
    return {{"own_id", std::to_string(call.ownId)}};
}

/// The gate has already recorded the visit.
Json SetAccessData(Call&) { return {}; }

Json NameAndRank(const Player& player) {
    const Row& step = player.Master("rank_master").Get("rank_id", player.Get(kUserRank).Int("rank_id"));
    return {{"name", player.Get(kUserData).Text("name")}, {"rank", PlayerRankName[step.Int("view_rank") - 1]}};
}

/// The account that the call's player id and password open, if any. While the guess must wait, the title tells the
/// player so, and that it should try again later.
std::optional<uint32_t> OpenAccount(Call& call) {
    const Accounts accounts(call);
    const std::string playerId = call.Text("player_id");
    const std::string password = call.Text("password");
    const std::optional<uint32_t> target = accounts.FindByPlayerId(playerId);
    std::optional<uint32_t> ownId;
    using enum PasswordGuard::Verdict;
    switch (call.server.Service<TransferGuesses>().Try(call, target ? fmt::format("player {}", *target) : "", [&] {
        ownId = accounts.Verify(playerId, password);
        return ownId.has_value();
    })) {
        case kRight:
        case kWrong: return ownId;
        // Strangers never lock an account: its owner's own tries are held back only by its own guesses or address's.
        case kHeld:
        case kHeldForTarget:
            throw Refusal("transfer guesses are held back", ServerReturnCode::kMainte, kTransferGuessesHeldText);
        case kHeldForAddress:
            throw Refusal("the address's transfer guesses are held back", ServerReturnCode::kMainte,
                          kTransferAddressHeldText);
    }
    return ownId;
}

Json CheckTransfer(Call& call) {
    const auto ownId = OpenAccount(call);
    if (!ownId) return {{"match", "0"}, {"ban", "0"}};

    const Player player(call, *ownId);
    Json reply = NameAndRank(player);
    reply.update({{"match", "1"}, {"ban", IsBanned(player.Get(kUserData)) ? "1" : "0"}});
    return reply;
}

/// A retired device may ask too: otherwise it could never take an account over again.
Json DescribeOwnAccount(Call& call) { return NameAndRank(Player(call, RequireDevice(call).ownId)); }

Json Transfer(Call& call) {
    Accounts accounts(call);
    const auto ownId = OpenAccount(call);
    if (!ownId) return {{"transfer", "0"}, {"ban", "0"}};
    if (IsBanned(Player(call, *ownId).Get(kUserData))) return {{"transfer", "0"}, {"ban", "1"}};

    Json reply = accounts.Transfer(*ownId, call.Text("password")).ToJson();
    reply.update({{"transfer", "1"}, {"ban", "0"}});
    return reply;
}

Json ChangePassword(Call& call) {
    const std::string password = call.Text("password");
    const bool isValid = password.size() >= kMinPasswordLength && password.size() <= kMaxPasswordLength &&
                         std::ranges::all_of(password, [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
    if (isValid) Accounts(call).SetPassword(password);
    return {{"change", isValid ? "1" : "0"}};
}

Json SuggestName(Call& call) {
    const std::vector<std::string> names = {"アステル", "リゲル", "シリウス", "ミラ",
                                            "スピカ",   "ベガ",   "カペラ",   "ノヴァ"};
    return {{"player_name", call.server.Service<Dice>().Pick(names)}};
}

Json SetName(Call& call) {
    const std::string name = call.Text("name");
    Require(CheckWord(name, SettingMax::kUserName) == WordFlg::kSafe, "the name is not allowed");
    return {{"user_data", PayloadOf({Player(call).Set(kUserData, {}, {{"name", name}})})}};
}

const Gate kGate{AdmitPlayer};

const Routes kRoutes{
    {"/user/regist_conf.php", RegisterOrLogIn, Access::kAnyone},
    {"/base/set_access_data.php", SetAccessData, Access::kPlayerAnyDay},
    {"/transfer/check.php", CheckTransfer, Access::kAnyone},
    {"/transfer/last_check.php", DescribeOwnAccount, Access::kAnyone},
    {"/transfer/conf.php", Transfer, Access::kAnyone},
    // The title's account screen sets it too, before the login.
    {"/user/pass_conf.php", ChangePassword, Access::kPlayerAnyDay},
    {"/user/get_init_player_name.php", SuggestName, Access::kPlayerAnyDay},
    {"/user/set_player_name.php", SetName, Access::kPlayerAnyDay},
};

}  // namespace
}  // namespace veltrune::server
