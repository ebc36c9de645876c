/*
 * Checks the tip display of the download scene against the list that TipsManager holds. One test
 * follows the tips on the built UI: forward and back with the arrows, backwards from the first tip
 * round to the last, then onward by time alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/time.h"
#include "framework/test_scene.h"
#include "scenes/startup/download_scene_manager.h"

namespace veltrune {

VELTRUNE_COMPONENT(TestScene);

namespace {

using TipsTest = FrameworkTest;

TEST_F(TipsTest, TheTipsTurnByThemselvesAndByTheArrowsRoundTheList) {
    const std::vector<TipsManager::TipsData>& tips = TipsManager::Instance().GetTipsList();
    // With three tips the first, second and last are all different, so a turn the wrong way shows.
    ASSERT_GE(tips.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "tips.json"));
    WidgetManager::CreateTemplate<DownloadSceneMainUIManager>("UI/Scenes/DownloadScene/DownloadSceneUI");
    Frames(2);
    EXPECT_EQ(Text("Tips/Title1"), tips[0]._title);
    EXPECT_EQ(Text("Tips/Values1"), tips[0]._value);
    EXPECT_EQ(Text("Tips/Title2"), "");
    Snap("first");

    Tap("Tips/RightArrow");
    // Tips alternate between two sets of labels, so each turn is awaited in the set that was not
    // showing.
    WaitUntil([&] { return Text("Tips/Title2") == tips[1]._title; }, "the second tip");
    EXPECT_EQ(Text("Tips/Values2"), tips[1]._value);
    Tap("Tips/LeftArrow");
    WaitUntil([&] { return Text("Tips/Title1") == tips[0]._title; }, "the first tip again");
    Tap("Tips/LeftArrow");
    WaitUntil([&] { return Text("Tips/Title2") == tips.back()._title; }, "the last tip");
    Frames(20);
    Snap("last");

    // Then on by itself, after the first.
    const int seconds = static_cast<int>(TipsSceneMainUI::kPageChangeSeconds + 1);
    // Cutting kPageChangeSeconds + 1 to whole seconds still leaves more than one page's time: 5.5
    // would give 6.
    Frames(seconds * Time::kFrameRate);
    EXPECT_EQ(Text("Tips/Title1"), tips[0]._title);
    Frames(seconds * Time::kFrameRate);
    EXPECT_EQ(Text("Tips/Title2"), tips[1]._title);
}

}  // namespace
}  // namespace veltrune
