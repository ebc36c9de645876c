#include "data/user/user_data.h"
#include "engine/platform/device.h"
#include "scenes/home/home_journey.h"
#include "server/player/player_tables.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

TEST_F(JourneyTest, TheProfileRenamesCopiesTheIdAndComesBackFromTheSeasonRewards) {
    GoHome();
    Tap("UserName");
    Tap("NameFrame/ChangeButton");
    Fill("PlayerNameInputPopup/Popup/InputFrame", "ルナ");
    Tap("PlayerNameInputPopup/Popup/OKButton");
    Tap("PlayerNameCheckPopup/Popup/OKButton");
    WaitUntil([] { return Text("NameFrame/NameLabel") == "ルナ" && Text("UserName") == "ルナ"; }, "the new name");

    Tap("IDFrame/CopyButton");
    Tap("FriendUUIDCopyPopup/Popup/CloseButton");
    EXPECT_EQ(Device::Clipboard(), UserData::Instance().GetValue()->_playerId);
    WaitGone("FriendUUIDCopyPopup");

    Tap("SeasonRecord/RewardButton");
    // The last step's sleeve opens large in front of the rewards, and its close button takes the touch.
    ScrollTo("SeasonRewardItemCell");
    Tap("SeasonRewardItemCell");
    Tap("SleeveViewPopup/Popup/CloseButton");
    WaitGone("SleeveViewPopup");
    Tap("SeasonRewardPopup/Popup/ReturnButton");
    WaitGone("SeasonRewardPopup");
    Frames(15);
    Snap("profile");
    Back();
    WaitGone("ProfilePopup");
}

class ProfileTest : public HomeJourneyTest {};

TEST_F(ProfileTest, ShowsTheRankAsPointsOrAsASeriesOfPromotionBattles) {
    // Rank 1 is reached by points; 6 ends in a short series and 13 in a long one.
    for (const int rankId : {6, 13, 1}) {
        Arrange([rankId](server::Player& player) {
            player.Set(server::kUserRank, {},
                       {{"rank_id", rankId}, {"exp", 40}, {"promotion_win_cnt", 2}, {"promotion_lose_cnt", 1}});
        });
        Relaunch();
        Tap("UserName");
        WaitObject("ProfilePopup/Popup/RecordFrame/RankRecord");
        Look(fmt::format("rank {}", rankId));
        Back();
        WaitGone("ProfilePopup");
    }
}

}  // namespace
}  // namespace veltrune
