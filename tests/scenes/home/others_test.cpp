#include <gtest/gtest.h>

#include "data/option_data.h"
#include "scenes/home/home_scene_manager.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

class OthersTabTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        StartAsVeteran();
        HomeSceneManager::ReplaceScene(FooterKind::kOthers, HomeSceneBattleUI::ViewKind::kMain);
        WaitScene("HomeScene");
    }
    void WaitFor(const std::string& button) {
        WaitUntil([&] { return CanTap(button); }, button);
        WaitIdle();
    }
};

TEST_F(OthersTabTest, ChangesAndResetsTheSettings) {
    Tap("SettingsButton");
    Tap("IsSound/OFFButton");
    Tap("TurnEnd/OFFButton");
    EXPECT_EQ(OptionData::Instance().GetBGMVolume(), 0);
    EXPECT_FALSE(OptionData::Instance().IsTurnEnd());

    ScrollTo("ResetButton");
    Tap("ResetButton");
    EXPECT_EQ(OptionData::Instance().GetBGMVolume(), OptionData::kDefaultVolume);
    EXPECT_TRUE(OptionData::Instance().IsTurnEnd());
    Tap("EnvironmentSettingUI/BackButton");
    WaitFor("SettingsButton");
}

TEST_F(OthersTabTest, ShowsTheHistoriesAndGoesBackAPageAtATime) {
    Tap("InfomationButton");
    Tap("OthersInformationUI/BackButton");
    Tap("HistoryButton");
    Tap("DiamondInfoButton");
    WaitFor("Popup/CloseButton");
    EXPECT_EQ(Text("PurchasedCountLabel"), "0個");
    Tap("Popup/CloseButton");

    Tap("PurchasedHistoryButton");
    Tap("PurchasedHistoryUI/BackButton");
    Tap("ReceivedHistoryButton");
    WaitFor("ReceivedHistoryUI/BackButton");
    Back();
    WaitFor("DiamondInfoButton");
    Back();
    WaitFor("HistoryButton");
}

}  // namespace
}  // namespace veltrune
