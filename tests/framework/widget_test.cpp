/*
 * Plays the shared widgets as a player would, by taps, drags and holds on the test scene, and
 * checks callbacks, sprite names and texts. Effects and click motions take frames, so a test waits
 * for idle, for a flag set by a callback, or for a fixed number of frames before it looks. The
 * callbacks write into locals of the test, whose order and count are then compared.
 */
#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "engine/ui/scroll_view.h"
#include "framework/game_hooks.h"
#include "framework/widget/battery.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "framework/widget/numbers.h"
#include "framework/widget/rank_icon.h"
#include "framework/widget/setting_widgets.h"
#include "framework/widget/widget_touch.h"
#include "test_scene.h"

namespace veltrune {
namespace {

using testing::ElementsAre;

std::string SpriteOf(const BehaviourBase& view, std::string_view path) {
    return view.GetChildren<SpriteWidget>(path)->SpriteName();
}

TEST_F(FrameworkTest, OneClickRunsAtATimeAndADragOrAHoldIsNoClick) {
    std::string clicks;
    Page().SetButtonMotionAndCallback("First", [&] { clicks += "1"; })->SetOnHoldCallback([&] { clicks += "h"; });
    Page().SetButtonMotionAndCallback("Second", [&] { clicks += "2"; });
    const Vec2 first = PointOf(*Find("Page/First"));

    // The second tap lands while the first click is still running and is dropped, so only "1" is
    // recorded.
    Tap("Page/First");
    TapAt(PointOf(*Find("Page/Second")));
    WaitIdle();
    EXPECT_EQ(clicks, "1");

    // The drag adds nothing, and the hold adds "h" without a click on release.
    Drag(first, first + Vec2(100, 0));
    Hold("Page/First", 1.1f);
    WaitIdle();
    EXPECT_EQ(clicks, "1h");

    Tap("Page/First");
    // Disabling the button in the middle of its click must also give up the click lock, or other
    // buttons would stay blocked.
    Page().SetButtonEnabled("First", false);
    EXPECT_FALSE(SceneBase::IsClickLocked());
    EXPECT_EQ(SpriteOf(Page(), "First"), "Button01Gray");
}

TEST_F(FrameworkTest, SwipesAreToldApartByDirectionAndLength) {
    std::string swipes;
    const auto touch = Page().GetChildren("Background").AddComponent<WidgetTouch>();
    touch->SetSwipeLeftEvent([&] { swipes += "L"; });
    touch->SetSwipeRightEvent([&] { swipes += "R"; });
    touch->voidSetSwipeUpEvent([&] { swipes += "U"; });
    // Six drags may leave only three letters. Of the three rightward ones in a row, about 90, 316
    // and 650 long, a single one counts, so direction alone does not make a swipe.
    for (const Vec2 way : {Vec2(-200, 0), Vec2(90, 0), Vec2(300, 100), Vec2(650, 0), Vec2(0, 150), Vec2(130, 100)}) {
        Drag({0, 750}, Vec2(0, 750) + way);
    }
    EXPECT_EQ(swipes, "LRU");
}

TEST_F(FrameworkTest, ATableSlidesInScrollsReportsTapsAndTakesItselfDown) {
    const auto fill = [](CommonTableCell& cell, int index) { cell.ReplaceTextString("Label", index); };
    const Ref<CommonTableView> table = CommonTableView::Create(Page().GetChildren("List"), "Test/Cell", 30, 1, fill);
    std::vector<int> tapped;
    table->SetCellTouchCallback([&](CommonTableCell&, int index) { tapped.push_back(index); });

    bool isDone = false;
    table->VerticalOpenEffect([&] { isDone = true; });
    WaitUntil([&] { return isDone; }, "the rows to arrive");
    EXPECT_FALSE(CanTap("Cell20"));
    Drag({0, -600}, {0, -100});
    ScrollTo("Cell20");
    Tap("Cell20");
    Snap("table");

    // The remade row must still report taps under its own index, hence the second 20.
    table->RemakeCell(20);
    Frames(160);
    Tap("Cell20");
    EXPECT_THAT(tapped, ElementsAre(20, 20));

    // The same flag now runs the other way: it is true from the opening, and the closing callback
    // clears it.
    table->VerticalCloseEffect([&] { isDone = false; });
    WaitUntil([&] { return !isDone; }, "the rows to leave");
    Frames(1);
    // The table's own reference must turn false too, which shows that closing destroyed the table
    // and did not just hide it.
    EXPECT_FALSE(table || Find("List/Grid") || Find("Page/ScrollBar"));
    EXPECT_EQ(Page().GetChildren("List").GetLocalPosition(), Vec3(0, -330, 0));
}

TEST_F(FrameworkTest, SettingsReportOnlyThePlayersChanges) {
    std::vector<float> volumes;
    std::vector<bool> flips;
    const Ref<SettingSlider> slider = SettingSlider::Create(Page().GetChildren("Rows"), "BGM音量", 0.5f);
    const Ref<SettingSwitch> toggle = SettingSwitch::Create(Page().GetChildren("Rows"), "サウンド", true);
    toggle->SetLocalPositionY(-150);
    slider->SetChangeCallback([&](float value) { volumes.push_back(value); });
    toggle->SetChangeCallback([&](bool isOn) { flips.push_back(isOn); });

    // Set from code, so it must not reach the callback; the same holds for SetSwitchFlg below.
    slider->SetSliderValue(0.2f);
    Frames(1);
    const Vec2 knob = PointOf(*Find("Slider/Thumb"));
    // The long drag ends at the full value and reports it once, not once for each step of the way.
    Drag(knob, knob + Vec2(600, 0));
    Tap("OFFButton");
    WaitIdle();
    EXPECT_FALSE(CanTap("OFFButton"));
    Tap("ONButton");
    toggle->SetSwitchFlg(false);
    Snap("settings");

    EXPECT_THAT(volumes, ElementsAre(1));
    EXPECT_THAT(flips, ElementsAre(false, true));
}

TEST_F(FrameworkTest, HeaderAndFooterShowThePlayerAndLeadHome) {
    // Supplies no popup, so a tap on the rank cannot cover the footer.
    Hooks().createProfilePopup = [](Action) { return nullptr; };
    std::vector<FooterKind> destinations;
    Hooks().goToHome = [&](FooterKind tab) { destinations.push_back(tab); };
    DataManager::Instance().RegistConfRequest();
    ASSERT_TRUE(FinishRequests());
    // Both amounts lie outside what the header shows: one million is displayed as 999,999 and -5
    // as 0.
    UserData::Instance().SetGameMoneyPoint(1'000'000);
    UserData::Instance().SetRealMoneyPoint(-5);

    Header::Create(2);
    const Ref<Footer> footer = Footer::Create(FooterKind::kBattle, 2);
    EXPECT_EQ(Text("CreditNum"), "999,999");
    EXPECT_EQ(Text("DiaNum"), "0");
    Tap("RankGO/RankIcon");
    Tap("Base/Shop");
    EXPECT_THAT(destinations, ElementsAre(FooterKind::kShop));
    EXPECT_EQ(SpriteOf(*footer, "Base/Battle"), "IconBattle");
    EXPECT_EQ(SpriteOf(*footer, "Base/Shop"), "IconShop2");

    for (int rank = 1; rank <= 7; ++rank) {
        const auto icon = RankLargeIcon::Create(static_cast<PlayerRank>(rank), rank, 0, Page().GetObject());
        // Three columns 440 apart, centred on zero, with rows 400 apart. Rank 5 has column (5 - 1)
        // % 3 = 1 and row 4 / 3 = 1, which puts it at (0, -200).
        icon->SetLocalPosition((rank - 1) % 3 * 440 - 440, 200 - (rank - 1) / 3 * 400);
    }
    EXPECT_TRUE(Find("Emperor/5") && Find("Emperor/7") && !Find("Emperor/6"));
    Snap("bars");
}

TEST_F(FrameworkTest, CountBadgesAlwaysEndOnTheirValue) {
    // Two digits are all the badge has, so 150 is shown as 99.
    const Ref<CommonNumber> badge = CommonNumber::Create(150);
    EXPECT_EQ(SpriteOf(*badge, "Num2") + SpriteOf(*badge, "Num1"), "99");
    badge->SetNum(0);
    // Setting the same zero again must not bring the hidden badge back.
    badge->SetNum(0);
    EXPECT_FALSE(badge->GetActive());

    const Ref<DrumRollNumber> drum = DrumRollNumber::Create(19);
    // The values go up, down to one digit and up again, since a roll has to end right from any
    // earlier state. A single digit puts "x" in the left place, so 7 reads "x7".
    for (const auto& [value, shown] : {std::pair(21, "21"), {7, "x7"}, {45, "45"}}) {
        drum->SetNum(value);
        Frames(75);
        EXPECT_EQ(SpriteOf(*drum, "LeftNum2") + SpriteOf(*drum, "RightNum2"), shown);
    }
}

TEST_F(FrameworkTest, TheBatteryBarFollowsItsBands) {
    const Ref<Battery> battery = Battery::Create();
    // The levels sit at the edges of the bands: 80 still has the full bar and 79 does not, while 6
    // is the last level with any bar, as 5 removes it.
    for (const auto& [level, bar] : {std::pair(80, "Battery3"), {79, "Battery2"}, {29, "Battery1"}, {6, "Battery1"}}) {
        battery->UpdateBatteryUI(level, false);
        EXPECT_EQ(SpriteOf(*battery, "BatteryBase/BatteryNum"), bar);
    }
    battery->UpdateBatteryUI(5, false);
    EXPECT_FALSE(Find("BatteryNum"));
}

}  // namespace
}  // namespace veltrune
