#include <gmock/gmock.h>

#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

using enum ServerReturnCode;
using testing::Each;

/// Players who call over the network across the turn of the game day at 05:00.
class LoginDayTest : public GameTest {
protected:
    LoginDayTest() {
        Start("");
        Server().SetNow(kBeforeTheTurn.ToUnixTime());
    }

    Identity NewVeteran() {
        return Server().With([](Context& context) { return CreateVeteran(context); });
    }

    /// A Monday, when the periods renew too.
    inline static const DateTime kBeforeTheTurn{2026, 12, 28, 4, 58, 0};
    /// Home's calls, which need the present day's tables; each gives the code it was answered with.
    static std::vector<ServerReturnCode> CallHome(const ApiPeer& player) {
        std::vector<ServerReturnCode> codes;
        for (const auto& [path, param] :
             std::initializer_list<std::pair<const char*, Json>>{{"/access_check/conf.php", Json::object()},
                                                                 {"/home/get_battle_menu.php", Json::object()},
                                                                 {"/present/get_list.php", {{"is_history", 0}}}}) {
            codes.push_back(player.Call(path, param).code);
        }
        return codes;
    }
};

TEST_F(LoginDayTest, AfterTheTurnOnlyTheTitlesCallsAreAnsweredUntilTheNextLogin) {
    const ApiPeer me(NewVeteran());
    ASSERT_EQ(me.Call("/user/regist_conf.php", Json::object()).code, kSuccess);
    EXPECT_THAT(CallHome(me), Each(kSuccess));

    Server().AdvanceClock(3 * 60);
    EXPECT_THAT(CallHome(me), Each(kLogin));
    // What the title sends before and at the login.
    const struct {
        const char* path;
        Json param;
    } kTitleCalls[] = {
        {"/transfer/last_check.php", Json::object()},
        {"/user/pass_conf.php", {{"password", "abc12345"}}},
        {"/base/user/get_user_data.php", {{"list", "user_data:user_class"}}},
        {"/notification/set_devicetoken.php", {{"device_token", "token"}}},
        {"/base/set_access_data.php", Json::object()},
        {"/tutorial/check_progress.php", Json::object()},
    };
    for (const auto& [path, param] : kTitleCalls) {
        EXPECT_EQ(me.Call(path, param).code, kSuccess) << path << ": " << Server().LastRefusal();
    }

    ASSERT_EQ(me.Call("/user/regist_conf.php", Json::object()).code, kSuccess);
    EXPECT_TRUE(HasMember(me.Post("/home/get_battle_menu.php"), "reward_response")) << "the new day's bonus";
    EXPECT_THAT(CallHome(me), Each(kSuccess));
}

TEST_F(LoginDayTest, AnAccountMadeBeforeTheTurnIsSentBackButOneWhoseLoginWasNeverRecordedGoesOn) {
    // As an account of a database from before logins were recorded, or one that a tool made, it never logged in here.
    const ApiPeer unrecorded(NewVeteran());
    const ApiPeer::Reply made = ApiPeer().Call("/user/regist_conf.php", Json::object());
    ASSERT_EQ(made.code, kSuccess);
    const ApiPeer registered(TextAt(made.payload, "uuid"));
    Server().AdvanceClock(DateTime::kSecondsPerDay * 3);
    EXPECT_THAT(CallHome(unrecorded), Each(kSuccess));
    EXPECT_THAT(CallHome(registered), Each(kLogin));
    // A clock set back is no new day.
    ASSERT_EQ(registered.Call("/user/regist_conf.php", Json::object()).code, kSuccess);
    Server().SetNow(kBeforeTheTurn.ToUnixTime());
    EXPECT_EQ(registered.Call("/access_check/conf.php", Json::object()).code, kSuccess);
}

}  // namespace
}  // namespace veltrune::server
