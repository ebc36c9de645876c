#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/base/log.h"
#include "engine/crypto/crypto.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/local_game.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kAttack = std::chrono::seconds(5);

/// A server with a client's settings, quiet while it is attacked: it logs each refusal.
struct Target {
    Target() {
        Log::SetForced(false);
        Log::SetEnabled(false);
        game.Start("");
    }
    ~Target() { Log::SetForced(true); }

    server::Identity NewPlayer(const std::string& password) {
        const server::Identity player =
            game.Server().With([](server::Context& server) { return server::CreateVeteran(server); });
        game.Server().Post("/user/pass_conf.php", {{"uuid", player.uuid}, {"password", password}});
        return player;
    }

    int64_t Credits(const server::Identity& player) {
        return game.Server().With([&](server::Context& server) {
            server::Call call{server, server.db, server.Now(), Json::object()};
            return server::Player(call, player.ownId).Get(server::kUserData).Int("game_money");
        });
    }

    LocalGame game;
};

/// Calls for `kAttack` as fast as one connection after another allows. `call(n)` tells whether the n-th call got what
/// it asked for, which `counted` names; empty when its reply cannot tell.
void Attack(benchmark::State& state, const std::string& counted, const auto& call) {
    int sent = 0;
    int granted = 0;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < kAttack) granted += call(sent++) ? 1 : 0;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["sent_per_s"] = sent / seconds;
    if (!counted.empty()) state.counters[counted] = granted / seconds;
}

/// A pack bought over the network whose call goes again, as after a lost reply: by a client that names each call, and
/// by one that does not, as before ids.
void RetriedPack(benchmark::State& state) {
    for (auto _ : state) {
        Target target;
        const server::Identity me = target.NewPlayer("123456");
        const ApiPeer peer(me.uuid);
        const Json pack = {{"gacha_id", 11}, {"kind", 2}, {"buy_num", 1}, {"campaign_id", 0}};
        const auto charged = [&](const std::optional<std::string>& id) {
            const int64_t before = target.Credits(me);
            peer.Call("/gacha/conf.php", pack, id);
            peer.Call("/gacha/conf.php", pack, id);
            return static_cast<double>(before - target.Credits(me));
        };
        state.counters["credits_named"] = charged(crypto::NewGuid());
        state.counters["credits_unnamed"] = charged(std::nullopt);
    }
}

/// Transfer passwords guessed from one address. The reply does not say whether a guess was checked, so the run ends
/// with the right password: 1 when it was accepted.
void TransferGuesses(benchmark::State& state) {
    for (auto _ : state) {
        Target target;
        const server::Identity victim = target.NewPlayer("123456");
        const auto check = [&](const std::string& password) {
            return TextAt(
                ApiPeer().Call("/transfer/check.php", {{"player_id", victim.playerId}, {"password", password}}).payload,
                "match");
        };
        Attack(state, "", [&](int n) { return check(fmt::format("{:06}", 100'000 + n)) == "1"; });
        state.counters["right_accepted"] = check("123456") == "1" ? 1 : 0;
    }
}

/// A private room's password guessed from one address; its reply tells a checked guess from a held one.
void RoomGuesses(benchmark::State& state) {
    for (auto _ : state) {
        Target target;
        const server::Identity host = target.NewPlayer("123456");
        const ApiPeer guesser(target.NewPlayer("123456").uuid);
        const std::string roomId = TextAt(
            target.game.Server().Post("/battle/private/create_room.php", {{"uuid", host.uuid}, {"password", "99999"}}),
            "room_id");
        const auto check = [&](const std::string& password) {
            return TextAt(
                guesser.Call("/battle/private/check_password.php", {{"room_id", roomId}, {"password", password}})
                    .payload,
                "error_message");
        };
        Attack(state, "checked_per_s",
               [&](int n) { return check(fmt::format("{:04}", n % 10'000)) == "パスワードが違います。"; });
        state.counters["right_accepted"] = check("99999").empty() ? 1 : 0;
    }
}

/// New accounts asked for from one address, as fast as it can.
void Registrations(benchmark::State& state) {
    for (auto _ : state) {
        Target target;
        Attack(state, "accepted_per_s", [](int) {
            return ApiPeer().Call("/user/regist_conf.php", Json::object()).code == ServerReturnCode::kSuccess;
        });
    }
}

BENCHMARK(RetriedPack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TransferGuesses)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomGuesses)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Registrations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrune
