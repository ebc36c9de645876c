#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/option_data.h"
#include "engine/platform/device.h"
#include "engine/ui/html_view.h"
#include "scenes/home/home_journey.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"
#include "support/test_mount.h"

namespace veltrune {
namespace {

class OthersTabTest : public HomeJourneyTest {
protected:
    void SetUp() override {
        HomeJourneyTest::SetUp();
        Tap("Footer/Base/Others");
    }
    void WaitFor(const std::string& button) {
        WaitUntil([&] { return CanTap(button); }, button);
        WaitIdle();
        Snap("page");
    }
    /// Follows a link to one of the server's pages, through the message that says where it is, and reads the page in
    /// the game.
    std::string ReadPage(const std::string& button, const std::string& kind) {
        Tap(button);
        WaitFor("Popup/AddButton");
        EXPECT_THAT(Text("Popup/Label"), testing::EndsWith("/webview/other/index.php?kind=" + kind)) << button;
        EXPECT_THAT(Device::LastOpenedUrl(), testing::EndsWith("&kind=" + kind)) << button;
        Tap("Popup/AddButton");
        const Ref<HtmlView> page = WaitObject("WebViewObject")->GetComponent<HtmlView>();
        WaitUntil([&] { return !page->IsLoading() && !page->PageText().empty(); }, "the page");
        WaitIdle();
        Snap(button);
        const std::string text = page->PageText();
        Tap("WebViewFooter/CloseButton");
        WaitGone("CommonWebView");
        return text;
    }
};

TEST_F(OthersTabTest, EveryLinkShowsItsPage) {
    const std::string rules = ReadPage("GameRuleButton", "8");
    for (const char* rule :
         {"7ターン目", "3枚まで", "後列", "2枚引きます", "8枚まで", "ダメージを相手に与え", "ソウルの合計"})
        EXPECT_THAT(rules, testing::HasSubstr(rule));
    EXPECT_THAT(ReadPage("SupportButton", "7"), testing::HasSubstr("お問い合わせ"));

    Tap("InfomationButton");
    WaitFor("OfficialSiteButton");
    const std::pair<const char*, const char*> links[] = {
        {"OfficialSiteButton", "Veltrune"},    {"OfficialTwitterButton", "最新情報"},
        {"TermsOfServiceButton", "利用規約"},  {"PrivacyPolicyButton", "プライバシーポリシー"},
        {"SettlementLawButton", "資金決済法"}, {"TransactionLawButton", "特定商取引法"}};
    for (int kind = 1; const auto& [button, heading] : links)
        EXPECT_THAT(ReadPage(button, std::to_string(kind++)), testing::HasSubstr(heading));
}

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

// The failure reached only the log, and the page stayed open with its back button dead.
TEST_F(OthersTabTest, ASettingThatAFullDiskCannotKeepIsToldAndKeptOnceThereIsRoom) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    UseDevice("small");
    TestMount disk = TestMount::SmallDisk(DataFolder(), 64 << 20);
    const auto changeTurnEnd = [this](const char* button) {
        Tap("Footer/Base/Others");
        Tap("SettingsButton");
        WaitFor("IsSound/OFFButton");
        ScrollTo("TurnEnd");
        Tap(button);
        Tap("EnvironmentSettingUI/BackButton");
    };
    GoHome();
    disk.Fill();
    changeTurnEnd("TurnEnd/OFFButton");
    WaitText("設定を保存できませんでした。");
    EXPECT_THAT(Text("CommonButtonPopup/Popup/Label"), testing::HasSubstr("端末の空き容量が足りないため"));
    Frames(30);
    Snap("setting-not-kept");
    Tap("CommonButtonPopup/Popup/CloseButton");
    WaitFor("SettingsButton");
    // In effect all the same, until the game ends.
    EXPECT_FALSE(OptionData::Instance().IsTurnEnd());

    // Once there is room, leaving the page again keeps what was changed.
    Tap("SettingsButton");
    WaitFor("IsSound/OFFButton");
    disk.Empty();
    Tap("EnvironmentSettingUI/BackButton");
    WaitFor("SettingsButton");
    EXPECT_EQ(Find("CommonButtonPopup"), nullptr);
    Relaunch();
    EXPECT_FALSE(OptionData::Instance().IsTurnEnd());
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

TEST_F(OthersTabTest, ACalendarWithoutTodayIsSkippedAndFreesTheScreen) {
    Arrange([](server::Player& player) {
        for (const server::Row& row : player.Rows(server::kUserLoginBonus)) {
            player.Set(server::kUserLoginBonus, row.Int("bonus_id"), {{"login_cnt", 99}});
        }
    });
    Relaunch();
    Tap("Footer/Base/Others");
    Tap("LoginBonusButton");
    WaitObject("CampaignLoginBonusPopup");
    Tap("ClosePanel/CloseButton");
    WaitGone("CampaignLoginBonusPopup");
    WaitIdle();
    EXPECT_FALSE(Find("LoginBonusPopup"));
    Tap("HistoryButton");
    WaitFor("DiamondInfoButton");
}

TEST_F(OthersTabTest, TheHistoriesListWhatTheServerWrote) {
    Arrange([](server::Player& player) {
        server::RecordPurchase(player, "ダイヤ購入", "ダイヤ#n100個");
        server::RecordPurchase(player, "ダイヤ購入", "ダイヤ500個");
        server::SendPresents(player, "1:300", "お詫び");
    });
    Tap("HistoryButton");
    Tap("PurchasedHistoryButton");
    WaitObject("PurchasedHistoryUI/Container/Scroll View/HistoryUICell");
    WaitIdle();
    Snap("purchases");
    WaitText("「ダイヤ100個」を購入しました");
    WaitText("「ダイヤ500個」を購入しました");
    Back();
    WaitFor("ReceivedHistoryButton");

    Tap("ReceivedHistoryButton");
    WaitFor("ReceivedHistoryUI/BackButton");
    Back();
    WaitFor("OthersHistoryUI/BackButton");
}

TEST_F(OthersTabTest, TheOfferWallWithoutAServiceLeavesThePageAsItWas) {
    Tap("InfomationButton");
    WaitFor("OfferWallButton");
    Tap("OfferWallButton");
    WaitIdle();
    Tap("TermsOfServiceButton");
    EXPECT_THAT(Device::LastOpenedUrl(), testing::HasSubstr("/webview/other/index.php?id="));
    EXPECT_THAT(Device::LastOpenedUrl(), testing::EndsWith("&kind=3"));
    WaitFor("Popup/AddButton");
    Back();
    WaitGone("Popup/AddButton");
    Back();
    WaitFor("InfomationButton");
}

}  // namespace
}  // namespace veltrune
