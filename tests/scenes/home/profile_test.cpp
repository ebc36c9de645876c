#include "data/user/user_data.h"
#include "engine/platform/device.h"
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
    Tap("SeasonRewardPopup/Popup/ReturnButton");
    WaitGone("SeasonRewardPopup");
    Frames(15);
    Snap("profile");
    Back();
    WaitGone("ProfilePopup");
}

}  // namespace
}  // namespace veltrune
