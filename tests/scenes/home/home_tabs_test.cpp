/*
 * Checks two things the home screen shows at all times: which footer tab is lit, and whether the
 * picture moves. The first test walks through pages and popups and reads the tab's state from the
 * name of its sprite. The second compares successive pictures before, during and after the rest
 * that follows a time without input.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/image_widgets.h"
#include "scenes/home/home_journey.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "support/picture_watch.h"

namespace veltrune {
namespace {

class HomeTabsTest : public HomeJourneyTest {
protected:
    // The sprite's name tells the state: "IconBattle2" is lit, "IconBattle" is dark.
    static std::string Mark(std::string_view tab) {
        return Find(fmt::format("Footer/Base/{}", tab))->GetComponent<SpriteWidget>()->SpriteName();
    }
    void WaitMark(std::string_view tab, std::string_view sprite) {
        WaitUntil([&] { return Mark(tab) == sprite; }, sprite);
    }
    static HomeSceneBattleUI::SubViewKind SubView() {
        return HomeSceneMainUIManager::Find()->GetBattleUI()->GetSubViewKind();
    }
};

TEST_F(HomeTabsTest, ATabIsLitOnlyWhileItsTopPageShows) {
    EXPECT_EQ(Mark("Battle"), "IconBattle2");
    Snap("battle");
    Tap("SingleButton");
    WaitUntil([] { return CanTap("SingleUI/TutorialButton"); }, "the single-player page");
    EXPECT_EQ(Mark("Battle"), "IconBattle");
    WaitIdle();
    Tap("SingleUI/TutorialButton");
    WaitUntil([] { return CanTap("TutorialUI/Ch3Button"); }, "the tutorial page");
    WaitIdle();
    Back();
    WaitUntil([] { return CanTap("SingleUI/TutorialButton"); }, "the single-player page again");
    EXPECT_EQ(Mark("Battle"), "IconBattle");
    WaitIdle();
    Tap("Footer/Base/Battle");
    WaitMark("Battle", "IconBattle2");

    // A popup over the battle page darkens the tab, and a tap on the tab closes the popup.
    WaitIdle();
    Tap("PresentButton");
    WaitObject("PresentBoxPopup");
    EXPECT_EQ(Mark("Battle"), "IconBattle");
    EXPECT_EQ(SubView(), HomeSceneBattleUI::SubViewKind::kPresentBox);
    WaitIdle();
    Tap("Footer/Base/Battle");
    WaitGone("PresentBoxPopup");
    EXPECT_EQ(Mark("Battle"), "IconBattle2");
    EXPECT_EQ(SubView(), HomeSceneBattleUI::SubViewKind::knone);

    WaitIdle();
    for (const char* tab : {"Book", "Shop", "Others"}) {
        Tap(fmt::format("Footer/Base/{}", tab));
        // The sprite of the Others tab goes by another word, so it is "IconOtherwise2" where Book
        // has "IconBook2". The comparison through `string_view` is by text, not by pointer.
        WaitMark(tab, fmt::format("Icon{}2", tab == std::string_view("Others") ? "Otherwise" : tab));
        EXPECT_EQ(Mark("Battle"), "IconBattle");
        WaitIdle();
    }
    Snap("others");
    Tap("HistoryButton");
    WaitMark("Others", "IconOtherwise");
    WaitIdle();
    Tap("Footer/Base/Others");
    WaitMark("Others", "IconOtherwise2");
    EXPECT_EQ(Mark("Book"), "IconBook");
    EXPECT_EQ(Mark("Shop"), "IconShop");
}

TEST_F(HomeTabsTest, TheScreenComesToRestWhenLeftAloneAndMovesAgainAtATouch) {
    WaitIdle();
    PictureWatch picture;
    // The answer is dropped: this call only sets the picture that the next one is compared with.
    picture.HasChanged();
    Frames(1);
    EXPECT_TRUE(picture.HasChanged()) << "the light behind the big buttons turns";

    // The seconds until the rest begins, turned into frames. The call after it takes a new picture
    // to compare with, so the movement before the rest does not count.
    Frames(static_cast<int>(Input::kRestAfterSeconds * Time::kFrameRate));
    picture.HasChanged();
    for (int frame = 0; frame < 2 * Time::kFrameRate; ++frame) {
        Frames(1);
        ASSERT_FALSE(picture.HasChanged()) << "frame " << frame << " of the rest";
    }
    // The pointer moves without a press, and that alone must end the rest.
    MoveTo(PointOf(*Find("Footer/Base/Book")));
    Frames(2);
    EXPECT_TRUE(picture.HasChanged()) << "the light turns again once the pointer moves";
    Tap("Footer/Base/Book");
    WaitMark("Book", "IconBook2");
}

}  // namespace
}  // namespace veltrune
