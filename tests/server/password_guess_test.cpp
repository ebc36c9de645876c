#include "server/attempt_limiter.h"
#include "server/player/starting_state.h"
#include "support/address_caller.h"
#include "support/api_peer.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

using enum ServerReturnCode;

/// A stranger who guesses at passwords over the network, from one address, or from many as the server's own
/// process stands for them: its calls come from no address at all.
class PasswordGuessTest : public GameTest {
protected:
    static constexpr int kWrongGuesses = 99;
    static constexpr int64_t kLockSeconds = 15 * 60;

    PasswordGuessTest() { Start(""); }

    Identity NewVeteran(const std::string& password) {
        const Identity player = Server().With([](Context& server) { return CreateVeteran(server); });
        Server().Post("/user/pass_conf.php", {{"uuid", player.uuid}, {"password", password}});
        return player;
    }

    /// "1" when the id and password open the account.
    static std::string CheckOverNetwork(const Identity& player, const std::string& password) {
        return TextAt(
            ApiPeer().Call("/transfer/check.php", {{"player_id", player.playerId}, {"password", password}}).payload,
            "match");
    }
    std::string CheckWithin(const Identity& player, const std::string& password) {
        return TextAt(Server().Post("/transfer/check.php",
                                    {{"uuid", ""}, {"player_id", player.playerId}, {"password", password}}),
                      "match");
    }
};

TEST_F(PasswordGuessTest, TransferPasswordsHoldOutAgainstGuessesFromOneAddressOrFromMany) {
    const Identity victim = NewVeteran("123456");
    const Identity bystander = NewVeteran("654321");
    for (int guess = 0; guess < kWrongGuesses; ++guess) {
        ASSERT_EQ(CheckOverNetwork(victim, fmt::format("{:06}", guess)), "0");
    }
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), "0") << "right, but after a run of wrong ones";
    // The address is a household's, or the machine's that all players share.
    EXPECT_EQ(CheckOverNetwork(bystander, "654321"), "1") << "another player behind the guesser's address";
    EXPECT_EQ(CheckWithin(bystander, "654321"), "1") << "from elsewhere, another account is open";

    Server().AdvanceClock(kLockSeconds + 1);
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), "1");
    const Json transfer =
        ApiPeer().Call("/transfer/conf.php", {{"player_id", victim.playerId}, {"password", "123456"}}).payload;
    EXPECT_EQ(TextAt(transfer, "transfer"), "1");

    // Guesses at one account from many places.
    for (int guess = 0; guess < kWrongGuesses; ++guess) {
        ASSERT_EQ(CheckWithin(bystander, fmt::format("{:06}", guess)), "0");
    }
    EXPECT_EQ(CheckWithin(bystander, "654321"), "0");
    const Json moved =
        Server().Post("/transfer/conf.php", {{"uuid", ""}, {"player_id", bystander.playerId}, {"password", "654321"}});
    EXPECT_EQ(TextAt(moved, "transfer"), "0");
    Server().AdvanceClock(kLockSeconds + 1);
    EXPECT_EQ(CheckWithin(bystander, "654321"), "1");
}

TEST_F(PasswordGuessTest, ARoomPasswordHoldsOutAndSaysWhyItIsRefused) {
    const Identity host = NewVeteran("123456");
    const Identity guest = NewVeteran("123456");
    const std::string roomId = TextAt(Server().Post("/battle/private/create_room.php",
                                                    {{"uuid", host.uuid}, {"password", "4321"}, {"is_watch", true}}),
                                      "room_id");
    const ApiPeer guesser(guest.uuid);
    const auto checkAt = [](const ApiPeer& peer, const std::string& room, const std::string& password) {
        return TextAt(
            peer.Call("/battle/private/check_password.php", {{"room_id", room}, {"password", password}}).payload,
            "error_message");
    };
    const auto check = [&](const std::string& password) { return checkAt(guesser, roomId, password); };
    EXPECT_EQ(check("0000"), "パスワードが違います。");
    for (int guess = 1; guess < kWrongGuesses; ++guess) ASSERT_NE(check(fmt::format("{:04}", guess)), "");
    EXPECT_EQ(check("4321"), "パスワードを続けて間違えたため、\nしばらく入力できません。");

    // Players on the guesser's machine still enter rooms of their own; the guesser gets one try at each.
    const Identity otherHost = NewVeteran("123456");
    const ApiPeer otherGuest(NewVeteran("123456").uuid);
    const std::string otherRoom = TextAt(
        Server().Post("/battle/private/create_room.php", {{"uuid", otherHost.uuid}, {"password", "9876"}}), "room_id");
    EXPECT_EQ(checkAt(otherGuest, otherRoom, "9876"), "");
    const std::string thirdRoom = TextAt(
        Server().Post("/battle/private/create_room.php", {{"uuid", NewVeteran("123456").uuid}, {"password", "5555"}}),
        "room_id");
    EXPECT_EQ(checkAt(guesser, thirdRoom, "0000"), "パスワードが違います。");
    EXPECT_EQ(checkAt(guesser, thirdRoom, "5555"), "パスワードを続けて間違えたため、\nしばらく入力できません。");

    Server().AdvanceClock(kLockSeconds + 1);
    EXPECT_EQ(check("4321"), "");
    EXPECT_FALSE(guesser.Call("/battle/private/join.php", {{"room_id", roomId}, {"is_watcher", false}})
                     .payload.contains("error_message"));
}

// A stranger who knew a player's id, which players share to find friends, locked that player's transfer for 15 minutes
// with ten wrong guesses, and could keep it locked; so too a room that it could find.
TEST_F(PasswordGuessTest, AStrangersWrongGuessesDoNotLockTheOwnerOutButACrowdsStillDo) {
    const Identity victim = NewVeteran("123456");
    const Identity host = NewVeteran("123456");
    const Identity guest = NewVeteran("123456");
    const Identity stranger = NewVeteran("123456");
    const std::string roomId = TextAt(Server().Post("/battle/private/create_room.php",
                                                    {{"uuid", host.uuid}, {"password", "4321"}, {"is_watch", true}}),
                                      "room_id");
    const int port = Server().Port();
    const AddressCaller strangerAt("127.0.0.5", port);
    for (int guess = 0; guess < kWrongGuesses; ++guess) {
        ASSERT_TRUE(strangerAt.Call("/transfer/check.php",
                                    {{"player_id", victim.playerId}, {"password", fmt::format("{:06}", guess)}}));
        ASSERT_TRUE(
            strangerAt.Call("/battle/private/check_password.php",
                            {{"uuid", stranger.uuid}, {"room_id", roomId}, {"password", fmt::format("{:04}", guess)}}));
    }
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), "1") << "the owner, from its own address";
    const Json entered = ApiPeer(guest.uuid)
                             .Call("/battle/private/check_password.php", {{"room_id", roomId}, {"password", "4321"}})
                             .payload;
    EXPECT_FALSE(entered.contains("error_message")) << entered;

    // Wrong guesses at one account from many addresses, the few that each may make at once.
    for (int address = 10; address < 30; ++address) {
        const AddressCaller crowd(fmt::format("127.0.0.{}", address), port);
        for (int guess = 0; guess < 3; ++guess) {
            ASSERT_TRUE(crowd.Call("/transfer/check.php",
                                   {{"player_id", victim.playerId}, {"password", fmt::format("9{:05}", guess)}}));
        }
    }
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), "0") << "a crowd that guessed fifty times locks the account";
    Server().AdvanceClock(kLockSeconds + 1);
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), "1");
}

// One address that guessed as often as it was let locked the account for everyone after about ten hours.
TEST_F(PasswordGuessTest, OneAddressGuessingAsOftenAsItMayNeverLocksTheOwnerOut) {
    const Identity victim = NewVeteran("123456");
    const AddressCaller strangerAt("127.0.0.5", Server().Port());
    for (int guess = 0; guess < 60; ++guess) {
        // A few quick guesses, then one each time the address's lock ends.
        if (guess > 0) Server().AdvanceClock(guess < 10 ? 61 : kLockSeconds + 1);
        ASSERT_TRUE(strangerAt.Call("/transfer/check.php",
                                    {{"player_id", victim.playerId}, {"password", fmt::format("{:06}", guess)}}));
    }
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), "1") << "the owner, from its own address";
}

// While a crowd held the account locked, the owner's right but unheard tries locked the owner out past the crowd's
// lock.
TEST_F(PasswordGuessTest, TheOwnersTriesWhileACrowdHoldsTheAccountLockedCountAgainstNobody) {
    const Identity victim = NewVeteran("123456");
    const int port = Server().Port();
    for (int address = 10; address < 30; ++address) {
        const AddressCaller crowd(fmt::format("127.0.0.{}", address), port);
        for (int guess = 0; guess < 3; ++guess) {
            ASSERT_TRUE(crowd.Call("/transfer/check.php",
                                   {{"player_id", victim.playerId}, {"password", fmt::format("9{:05}", guess)}}));
        }
    }
    Server().AdvanceClock(kLockSeconds / 2);
    for (int tries = 0; tries < 30; ++tries) ASSERT_EQ(CheckOverNetwork(victim, "123456"), "0") << tries;
    Server().AdvanceClock(kLockSeconds / 2 + 1);
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), "1") << "as soon as the crowd's lock ends";
}

TEST_F(PasswordGuessTest, OneAddressMakesOnlyAFewAccountsAnHour) {
    const auto registerOverNetwork = [] { return ApiPeer().Call("/user/regist_conf.php", Json::object()); };
    for (int account = 0; account < 10; ++account) ASSERT_EQ(registerOverNetwork().code, kSuccess) << account;
    const ApiPeer::Reply refused = registerOverNetwork();
    EXPECT_EQ(refused.code, kMainte);
    EXPECT_EQ(refused.text, "新規登録が続いたため、#nしばらく登録できません。#n時間をおいてお試しください。");
    EXPECT_TRUE(Server().Post("/user/regist_conf.php", {{"uuid", ""}}).contains("uuid"))
        << "the server's own process is not held back";

    Server().AdvanceClock(60);
    EXPECT_EQ(registerOverNetwork().code, kSuccess);
    EXPECT_EQ(registerOverNetwork().code, kMainte);
    Server().AdvanceClock(24 * 60 * 60 + 3 * 60);
    EXPECT_EQ(registerOverNetwork().code, kSuccess) << "a day later";
}

TEST(AttemptLimiterTest, OneWhoComesFromEverNewAddressesNeitherFillsTheMemoryNorFreesALockedGuesser) {
    AttemptLimiter limiter(
        {.freeAttempts = 2, .firstWait = 10, .longestWait = 60, .lockAttempts = 5, .lockSeconds = 900, .mostKeys = 8});
    for (int guess = 0; guess < 5; ++guess) limiter.Count("guesser", 0);
    limiter.Count("slow guesser", 0);
    limiter.Count("slow guesser", 0);
    for (int address = 0; address < 1000; ++address)
        limiter.Count(fmt::format("10.0.{}.{}", address / 256, address % 256), 1);
    EXPECT_LE(limiter.Keys(), 8U);
    EXPECT_EQ(limiter.Wait("guesser", 1), 899) << "the one still locked is remembered before the passers-by";
    limiter.Count("slow guesser", 1);
    EXPECT_GT(limiter.Wait("slow guesser", 1), 0) << "and so is one who tried more often than they";
}

}  // namespace
}  // namespace veltrune::server
