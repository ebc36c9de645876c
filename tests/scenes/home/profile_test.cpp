#include "data/user/user_data.h"
#include "engine/platform/device.h"
#include "engine/ui/label.h"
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

TEST_F(ProfileTest, ANameWithAHiddenCharacterOrThatOnlyLooksLikeAStaffWordIsRefusedAndAskedForAgain) {
    Server().RecordRequests();
    const std::string before = UserData::Instance().GetValue()->_name;
    Tap("UserName");
    // Each is kept by the typing filter: it joins the letter before it, or is a Latin letter or a blank. The last three
    // only look like a staff word, or pile marks on a letter.
    for (const char* name :
         {"ad\u200dmin", "ミラ\U000E0041", "ミ\u00adラ", "\u0251dm\u0131n", "運 営", "ミ\u0301\u0301\u0301\u0301ラ"}) {
        SCOPED_TRACE(name);
        Tap("NameFrame/ChangeButton");
        Fill("PlayerNameInputPopup/Popup/InputFrame", name);
        Tap("PlayerNameInputPopup/Popup/OKButton");
        WaitText("使用できない文字列が含まれています。");
        Frames(10);
        Snap("refused name");
        Tap("CommonPopup/Popup/CloseButton");
        WaitObject("PlayerNameInputPopup/Popup/InputFrame");
        Back();
        WaitGone("PlayerNameInputPopup");
    }
    EXPECT_FALSE(Find("PlayerNameCheckPopup"));
    EXPECT_EQ(UserData::Instance().GetValue()->_name, before);
    EXPECT_EQ(std::ranges::count(Server().Requests(), "/user/set_player_name.php", &server::RequestRecord::path), 0);
}

/// The labels of these subtrees whose text leaves its frame, by path.
std::vector<std::string> LabelsOutOfFrame(const std::vector<std::string>& roots) {
    std::vector<std::string> out;
    for (const std::string& root : roots) {
        for (const Object* part : UiDriver::DrawnParts(*UiDriver::Find(root))) {
            const Ref<Label> label = part->GetComponent<Label>();
            if (!label || label->Text().empty()) continue;
            const Rect frame = label->LocalRect();
            const Rect printed = label->PrintedRect();
            const bool isInside = printed.x >= frame.x - 1 && printed.Right() <= frame.Right() + 1 &&
                                  printed.y >= frame.y - 1 && printed.Top() <= frame.Top() + 1;
            if (!isInside) out.push_back(part->Path());
        }
    }
    return out;
}

// A name of a thousand letters from the server used to run past the header's frame and under the battery figure.
TEST_F(ProfileTest, ALongNameFromTheServerKeepsToItsFrameInTheHeaderAndTheProfile) {
    std::string name;
    for (int letter = 0; letter < 1000; ++letter) name += letter % 3 ? "ル" : "W";
    Arrange([&](server::Player& player) { player.Set(server::kUserData, {}, {{"name", name}}); });
    Relaunch();
    ASSERT_EQ(Text("Header/UserName"), name);
    const Label& shown = *Find("Header/UserName")->GetComponent<Label>();
    EXPECT_EQ(shown.Layout().Glyphs().back().character, U'…');
    EXPECT_THAT(LabelsOutOfFrame({"Header"}), testing::IsEmpty());
    Snap("long name at home");
    Tap("UserName");
    WaitObject("NameFrame/NameLabel");
    Frames(15);
    EXPECT_THAT(LabelsOutOfFrame({"Header", "ProfilePopup"}), testing::IsEmpty());
    Snap("long name in the profile");
}

}  // namespace
}  // namespace veltrune
