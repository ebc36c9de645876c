#include <gtest/gtest.h>

#include "data/option_data.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

class OthersTabTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        GoHome();
        Tap("Footer/Base/Others");
    }
    void WaitFor(const std::string& button) {
        WaitUntil([&] { return CanTap(button); }, button);
        WaitIdle();
        Snap("page");
    }
};

TEST_F(OthersTabTest, ChangesAndResetsTheSettings) {
    Tap("SettingsButton");
    WaitFor("IsSound/OFFButton");
    Tap("IsSound/OFFButton");
    ScrollTo("TurnEnd");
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

TEST_F(OthersTabTest, ShowsTheBonusesAndHistoriesAndGoesBackAPageAtATime) {
    Tap("LoginBonusButton");
    for (const char* popup : {"CampaignLoginBonusPopup", "LoginBonusPopup"}) {
        WaitObject(popup);
        Tap("ClosePanel/CloseButton");
        WaitGone(popup);
    }
    Tap("InfomationButton");
    WaitFor("OfficialSiteButton");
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
