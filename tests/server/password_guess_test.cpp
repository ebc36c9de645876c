#include "server/guards/attempt_limiter.h"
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
    static constexpr char kRoomHeldText[] =
        "パスワードを続けて間違えたため、\nしばらく入力できません。\n時間をおいてからもう一度お試しください。";

    PasswordGuessTest() { Start(""); }

    Identity NewVeteran(const std::string& password) {
        const Identity player = Server().With([](Context& server) { return CreateVeteran(server); });
        Server().Post("/user/pass_conf.php", {{"uuid", player.uuid}, {"password", password}});
        return player;
    }

    static constexpr char kHeldText[] =
        "パスワードを続けて間違えたため、#nしばらく引き継ぎできません。#n時間をおいてお試しください。";
    static constexpr char kRoomLockedText[] =
        "このルームへの入力が続いたため、\nしばらく入力できません。\n時間をおいてからもう一度お試しください。";

    /// "1" when the id and password open the account, "0" when they do not, and the text that the title shows when
    /// the guess was held back unheard.
    static std::string CheckOverNetwork(const Identity& player, const std::string& password) {
        const ApiPeer::Reply reply =
            ApiPeer().Call("/transfer/check.php", {{"player_id", player.playerId}, {"password", password}});
        return reply.code == kSuccess ? TextAt(reply.payload, "match") : reply.text;
    }
    std::string CheckWithin(const Identity& player, const std::string& password) {
        try {
            return TextAt(Server().Post("/transfer/check.php",
                                        {{"uuid", ""}, {"player_id", player.playerId}, {"password", password}}),
                          "match");
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.code, kMainte);
            return refusal.text;
        }
    }
};

TEST_F(PasswordGuessTest, TransferPasswordsHoldOutAgainstGuessesFromOneAddressOrFromMany) {
    const Identity victim = NewVeteran("123456");
    const Identity bystander = NewVeteran("654321");
    for (int guess = 0; guess < kWrongGuesses; ++guess) {
        ASSERT_NE(CheckOverNetwork(victim, fmt::format("{:06}", guess)), "1");
    }
    EXPECT_EQ(CheckOverNetwork(victim, "123456"), kHeldText) << "right, but after a run of wrong ones";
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
        ASSERT_NE(CheckWithin(bystander, fmt::format("{:06}", guess)), "1");
    }
    EXPECT_EQ(CheckWithin(bystander, "654321"), kHeldText);
    EXPECT_THROW(
        Server().Post("/transfer/conf.php", {{"uuid", ""}, {"player_id", bystander.playerId}, {"password", "654321"}}),
        Refusal);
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
    EXPECT_EQ(check("4321"), kRoomHeldText);

    // Players on the guesser's machine still enter rooms of their own; the guesser, whose account answers for its
    // guesses, is held back at every room.
    const Identity otherHost = NewVeteran("123456");
    const ApiPeer otherGuest(NewVeteran("123456").uuid);
    const std::string otherRoom = TextAt(
        Server().Post("/battle/private/create_room.php", {{"uuid", otherHost.uuid}, {"password", "9876"}}), "room_id");
    EXPECT_EQ(checkAt(otherGuest, otherRoom, "9876"), "");
    const std::string thirdRoom = TextAt(
        Server().Post("/battle/private/create_room.php", {{"uuid", NewVeteran("123456").uuid}, {"password", "5555"}}),
        "room_id");
    EXPECT_EQ(checkAt(guesser, thirdRoom, "5555"), kRoomHeldText);

    Server().AdvanceClock(kLockSeconds + 1);
    EXPECT_EQ(check("4321"), "");
    EXPECT_FALSE(guesser.Call("/battle/private/join.php", {{"room_id", roomId}, {"is_watcher", false}})
                     .payload.contains("error_message"));
}

// A stranger who knew a player's id, which players share to find friends, locked that player's transfer for 15 minutes
// with ten wrong guesses, and could keep it locked; so too a room that it could find. Then sixty wrong guesses from
// sixty addresses refused the owner's right password for 15 minutes, and fifty more renewed the lock.
TEST_F(PasswordGuessTest, NeitherAStrangerNorACrowdOfThemLocksTheOwnerOut) {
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

    // Wrong guesses at one account from many addresses, more than one address may make, and again as often as they
    // come.
    for (int round = 0; round < 2; ++round) {
        for (int address = 10; address < 70; ++address) {
            const AddressCaller crowd(fmt::format("127.0.0.{}", address), port);
            ASSERT_TRUE(crowd.Call("/transfer/check.php", {{"player_id", victim.playerId},
                                                           {"password", fmt::format("9{:02}{:03}", round, address)}}));
        }
        EXPECT_EQ(CheckOverNetwork(victim, "123456"), "1") << "the owner, after a crowd's round " << round;
        const auto anew = AddressCaller("127.0.0.80", port)
                              .Ask("/transfer/check.php", {{"player_id", victim.playerId}, {"password", "123456"}});
        EXPECT_TRUE(anew && anew->payload.is_object() && TextAt(anew->payload, "match") == "1")
            << "the owner, from a new address: " << (anew ? anew->text : "no reply");
    }
}

// While a crowd held a room locked, its guest's right but unheard tries locked the guest out past the crowd's lock.
TEST_F(PasswordGuessTest, TheGuestsTriesWhileACrowdHoldsTheRoomLockedCountAgainstNobody) {
    const std::string roomId = TextAt(
        Server().Post("/battle/private/create_room.php", {{"uuid", NewVeteran("123456").uuid}, {"password", "4321"}}),
        "room_id");
    const int port = Server().Port();
    const auto check = [&](const std::string& address, const Identity& player, const std::string& password) {
        const auto reply = AddressCaller(address, port)
                               .Ask("/battle/private/check_password.php",
                                    {{"uuid", player.uuid}, {"room_id", roomId}, {"password", password}});
        return reply ? TextAt(reply->payload, "error_message") : "no reply";
    };
    for (int address = 10; address < 30; ++address) {
        const Identity stranger = NewVeteran("123456");
        for (int guess = 0; guess < 3; ++guess) {
            check(fmt::format("127.0.0.{}", address), stranger, fmt::format("9{:03}", guess));
        }
    }
    const Identity guest = NewVeteran("123456");
    Server().AdvanceClock(kLockSeconds / 2);
    for (int tries = 0; tries < 30; ++tries) ASSERT_EQ(check("127.0.0.5", guest, "4321"), kRoomLockedText) << tries;
    Server().AdvanceClock(kLockSeconds / 2 + 1);
    EXPECT_EQ(check("127.0.0.5", guest, "4321"), "") << "as soon as the crowd's lock ends";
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

// One address sprayed a common password at every player id it knew: a target that nobody had guessed at lately was
// heard even while the address waited, so it opened every account whose password that was.
TEST_F(PasswordGuessTest, OneAddressSprayingAPasswordAtManyAccountsIsHeldBackAfterAFew) {
    std::vector<Identity> victims;
    for (int victim = 0; victim < 60; ++victim) {
        victims.push_back(NewVeteran(victim < 40 ? fmt::format("{:06}", 200'000 + victim) : "123456"));
    }
    const AddressCaller sprayer("127.0.0.9", Server().Port());
    const auto spray = [&](const Identity& victim) {
        const auto reply = sprayer.Ask("/transfer/check.php", {{"player_id", victim.playerId}, {"password", "123456"}});
        return reply && TextAt(reply->payload, "match") == "1";
    };
    int opened = 0;
    for (const Identity& victim : victims) opened += spray(victim) ? 1 : 0;
    EXPECT_EQ(opened, 0) << "of the last twenty, whose password it was, after forty wrong";
    EXPECT_EQ(CheckOverNetwork(victims.back(), "123456"), "1") << "the owner, from its own address";

    // One behind the sprayer's address who never guessed wrong is told that its network holds it back, and waits an
    // hour at most while the sprayer goes on at the accounts it has tried.
    const Identity household = NewVeteran("654321");
    const auto checkAtHome = [&] {
        const auto reply =
            sprayer.Ask("/transfer/check.php", {{"player_id", household.playerId}, {"password", "654321"}});
        return !reply ? "no reply" : reply->code == kSuccess ? TextAt(reply->payload, "match") : reply->text;
    };
    constexpr char kAddressHeldText[] =
        "同じネットワークから続けて間違えたため、#nしばらく引き継ぎできません。#n時間をおいてお試しください。";
    EXPECT_EQ(checkAtHome(), kAddressHeldText);
    for (int minute = 0; minute < 60; ++minute) {
        spray(victims[static_cast<size_t>(minute) % 20]);
        Server().AdvanceClock(60);
    }
    EXPECT_EQ(checkAtHome(), "1");
}

// A stranger behind the guest's address who guessed at the room's password held back the guest who knew it; a
// crowd of accounts from one address could lock the room for everyone.
TEST_F(PasswordGuessTest, RoomGuessesAnswerToTheGuessersAccountAndTheAddressStillBoundsMany) {
    const std::string roomId = TextAt(
        Server().Post("/battle/private/create_room.php", {{"uuid", NewVeteran("123456").uuid}, {"password", "4321"}}),
        "room_id");
    const auto checkIn = [&](const AddressCaller& from, const Identity& player, const std::string& room,
                             const std::string& password) {
        const auto reply = from.Ask("/battle/private/check_password.php",
                                    {{"uuid", player.uuid}, {"room_id", room}, {"password", password}});
        return reply ? TextAt(reply->payload, "error_message") : "no reply";
    };
    const auto checkAt = [&](const AddressCaller& from, const Identity& player, const std::string& password) {
        return checkIn(from, player, roomId, password);
    };
    const int port = Server().Port();
    const AddressCaller shared("127.0.0.7", port);
    const Identity stranger = NewVeteran("123456");
    for (int guess = 0; guess < kWrongGuesses; ++guess) {
        ASSERT_NE(checkAt(shared, stranger, fmt::format("{:04}", guess)), "");
    }
    EXPECT_EQ(checkAt(shared, stranger, "4321"), kRoomHeldText);
    // Others behind the stranger's address guess wrong too, until the address waits.
    const auto othersGuess = [&](int accounts) {
        for (int other = 0; other < accounts; ++other) {
            const Identity account = NewVeteran("123456");
            for (int guess = 0; guess < 2; ++guess) checkAt(shared, account, fmt::format("7{:03}", guess));
        }
    };
    othersGuess(4);
    // The guest behind that address, as often as it comes back to the room.
    const Identity guest = NewVeteran("123456");
    for (int entry = 0; entry < 12; ++entry) ASSERT_EQ(checkAt(shared, guest, "4321"), "") << entry;
    const Identity neighbour = NewVeteran("123456");
    EXPECT_EQ(checkAt(shared, neighbour, "0000"), "パスワードが違います。");
    EXPECT_EQ(checkAt(shared, neighbour, "4321"), "") << "one who mistyped it, while its address waits";
    // Only a few more wrong guesses of its players are heard at the room while the address waits.
    othersGuess(2);
    EXPECT_EQ(
        checkAt(shared, NewVeteran("123456"), "4321"),
        "同じネットワークから続けて間違えたため、\nしばらく入力できません。\n時間をおいてからもう一度お試しください。")
        << "once those are used up";

    // Twenty accounts from one address, five guesses each: each account's own few, then only the address's.
    const AddressCaller crowdAt("127.0.0.8", port);
    int heard = 0;
    for (int account = 0; account < 20; ++account) {
        const Identity guesser = NewVeteran("123456");
        for (int guess = 0; guess < 5; ++guess) {
            heard += checkAt(crowdAt, guesser, fmt::format("9{:03}", guess)) == "パスワードが違います。" ? 1 : 0;
        }
    }
    EXPECT_LT(heard, 50) << "fifty heard lock the room";
    EXPECT_EQ(checkAt(AddressCaller("127.0.0.1", port), NewVeteran("123456"), "4321"), "") << "a guest from elsewhere";

    // A guest with the right password at a room of its own, beside a stranger on its address who guesses at another
    // room or at that one. Each row from an address of its own.
    const auto makeRoom = [&](const Identity& host, const std::string& password) {
        return TextAt(Server().Post("/battle/private/create_room.php", {{"uuid", host.uuid}, {"password", password}}),
                      "room_id");
    };
    struct Row {
        const char* name;
        bool isTypoLongAgo;
        int strangerAccounts;
        int guessesEach;
        bool isAtGuestsRoom;
        bool isHostsFriend;
    };
    const Row rows[] = {
        {"after a typo hours ago, beside one account's forty guesses at another room", true, 1, 40, false, false},
        {"beside a dozen fresh accounts guessing at another room", false, 12, 5, false, false},
        {"the host's friend, beside a dozen fresh accounts guessing at its room", false, 12, 5, true, true},
    };
    int address = 20;
    for (const Row& row : rows) {
        const AddressCaller home(fmt::format("127.0.0.{}", address++), port);
        const Identity guest = NewVeteran("123456");
        const Identity host = NewVeteran("123456");
        const std::string guestsRoom = makeRoom(host, "2468");
        const std::string otherRoom = makeRoom(NewVeteran("123456"), "1357");
        if (row.isHostsFriend) {
            Server().Post("/friend/apply_conf.php", {{"uuid", host.uuid}, {"friend_own_id", guest.ownId}});
            Server().Post("/friend/accept_conf.php", {{"uuid", guest.uuid}, {"friend_own_id", host.ownId}});
        }
        if (row.isTypoLongAgo) {
            const std::string earlier = makeRoom(NewVeteran("123456"), "4321");
            EXPECT_EQ(checkIn(home, guest, earlier, "4322"), "パスワードが違います。") << row.name;
            EXPECT_EQ(checkIn(home, guest, earlier, "4321"), "") << row.name;
            Server().AdvanceClock(3 * 60 * 60);
        }
        for (int account = 0; account < row.strangerAccounts; ++account) {
            const Identity guesser = NewVeteran("123456");
            for (int guess = 0; guess < row.guessesEach; ++guess) {
                checkIn(home, guesser, row.isAtGuestsRoom ? guestsRoom : otherRoom, fmt::format("8{:03}", guess));
            }
        }
        EXPECT_EQ(checkIn(home, guest, guestsRoom, "2468"), "") << row.name;
    }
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
