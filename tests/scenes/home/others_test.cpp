/*
 * Walks the Others tab: the server's web pages, the settings, the bonus calendars, the histories
 * and the way back from each. Several tests read a page through one helper, which checks its
 * address, returns its whole text and leaves its laid-out lines in the fixture. The texts are then
 * held against the game's own tables, so a change to a card word or a class name has to reach the
 * rules page too. Other tests change the server's rows or the device's disk and watch what the
 * page tells the player.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "data/master/battle_terminology_master.h"
#include "data/option_data.h"
#include "engine/base/text.h"
#include "engine/platform/device.h"
#include "engine/storage/files.h"
#include "engine/ui/html_view.h"
#include "engine/ui/label.h"
#include "scenes/home/home_journey.h"
#include "server/master_data.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"
#include "support/matchers.h"
#include "support/test_mount.h"

namespace veltrune {
namespace {

class OthersTabTest : public HomeJourneyTest {
protected:
    void SetUp() override {
        HomeJourneyTest::SetUp();
        Tap("Footer/Base/Others");
    }
    // A button that can be tapped may belong to a page still settling, so the wait for rest
    // follows before the picture and the next tap.
    void WaitFor(const std::string& button) {
        WaitUntil([&] { return CanTap(button); }, button);
        WaitIdle();
        Snap("page");
    }
    /// Follows a link to one of the server's pages, through the message that says where it is, and reads the page in
    /// the game.
    std::string ReadPage(const std::string& button, const std::string& kind, int screensBelow = 0) {
        Tap(button);
        WaitFor("Popup/AddButton");
        EXPECT_THAT(Text("Popup/Label"), testing::EndsWith("/webview/other/index.php?kind=" + kind)) << button;
        EXPECT_THAT(Device::LastOpenedUrl(), testing::EndsWith("&kind=" + kind)) << button;
        Tap("Popup/AddButton");
        const Ref<HtmlView> page = WaitObject("WebViewObject")->GetComponent<HtmlView>();
        // Both are needed: a page that has not begun to load has no text yet, and one still
        // loading may not have all of it.
        WaitUntil([&] { return !page->IsLoading() && !page->PageText().empty(); }, "the page");
        WaitIdle();
        Snap(button);
        // The scrolling serves the pictures alone; the text read below is the whole page, whatever
        // part is in view.
        for (int screen = 1; screen <= screensBelow; ++screen) {
            Drag({0, -600}, {0, 500}, 20);
            Frames(30);
            Snap(fmt::format("{}-{}", button, screen));
        }
        const std::string text = page->PageText();
        // Kept in the fixture for tests that check line breaks, and read before the view is
        // closed. The next page read replaces them.
        lines = page->PageLines();
        Tap("WebViewFooter/CloseButton");
        WaitGone("CommonWebView");
        return text;
    }

    /// The last page read, as it was laid out.
    std::vector<std::string> lines;
};

/// Where a text names the graveyard otherwise than 墓場, or a class by its short name outside a quotation: the short
/// names belong to the tabs and filters of the card book.
std::vector<std::string> StrayWords(std::string_view text) {
    std::vector<std::string> strays;
    for (const char* other : {"墓地", "トラッシュ"}) {
        if (text.find(other) != text.npos) strays.emplace_back(other);
    }
    // The second part completes a short name to the full one: "セヴリナ" followed by "ード" is fine,
    // alone it is stray. For "ルドヴェル" it is empty, since the full name ルドヴェリオ does not contain the
    // short one, and so only a quotation excuses it.
    const std::pair<std::string_view, std::string_view> kClasses[] = {
        {"セヴリナ", "ード"}, {"ルドヴェル", ""}, {"げしょん", "らんど"}, {"ぶるむ", "てぃあ"}};
    for (const auto& [shortName, rest] : kClasses) {
        for (size_t at = text.find(shortName); at != text.npos; at = text.find(shortName, at + 1)) {
            const std::string_view after = text.substr(at + shortName.size());
            const bool isFull = !rest.empty() && after.starts_with(rest);
            const bool isQuoted = text.substr(0, at).ends_with("「") && after.starts_with("」");
            // The find with twelve bytes more, four kana in UTF-8, so that a failure shows where
            // it stands. `substr` stops at the end of the text by itself.
            if (!isFull && !isQuoted) strays.emplace_back(text.substr(at, shortName.size() + 12));
        }
    }
    return strays;
}

TEST_F(OthersTabTest, EveryLinkShowsItsPage) {
    const std::string rules = ReadPage("GameRuleButton", "8");
    for (const char* rule :
         {"7ターン目", "3枚まで", "後列", "2枚引きます", "8枚まで", "ダメージを相手に与え", "ソウルの合計",
          "「準備中」で", "進化したユニットは新しく場に出たものとして「準備中」に戻り"})
        EXPECT_THAT(rules, testing::HasSubstr(rule));
    EXPECT_THAT(ReadPage("SupportButton", "7"), testing::HasSubstr("お問い合わせ"));

    Tap("InfomationButton");
    WaitFor("OfficialSiteButton");
    const std::pair<const char*, const char*> links[] = {
        {"OfficialSiteButton", "ヴェルトルーン"}, {"OfficialTwitterButton", "最新情報"},
        {"TermsOfServiceButton", "利用規約"},     {"PrivacyPolicyButton", "プライバシーポリシー"},
        {"SettlementLawButton", "資金決済法"},    {"TransactionLawButton", "特定商取引法"}};
    // The page number counts up along the table, from 1 for the official site to 6 for the last
    // law, so the order of the rows is part of the check.
    for (int kind = 1; const auto& [button, heading] : links)
        EXPECT_THAT(ReadPage(button, std::to_string(kind++)), testing::HasSubstr(heading));
}

// The rules page once covered the basics alone, and let a line end on an opening bracket.
TEST_F(OthersTabTest, TheRulesTeachEachClassAndEveryWordOfTheCardsAndBreakLinesAsTheGameDoes) {
    const std::string rules = ReadPage("GameRuleButton", "8", 8);
    for (const char* heading : {"コンボ", "進化", "トリック", "チャージと解放", "犠牲", "カードの言葉"})
        EXPECT_THAT(rules, testing::HasSubstr(heading));
    for (const char* name : {"セヴリナード", "ルドヴェリオ", "ルメヴァン", "げしょんらんど", "ぶるむてぃあ"})
        EXPECT_THAT(rules, testing::HasSubstr(name));
    const auto terms = BattleTerminologyMaster::Instance().GetValueToList();
    // An empty glossary would let the loop below pass without checking a single word.
    ASSERT_FALSE(terms.empty());
    for (const auto& term : terms)
        EXPECT_THAT(rules, testing::HasSubstr(fmt::format("【{}】{}", term->_name, term->_content)));

    ASSERT_GT(lines.size(), 40u);
    for (const std::string& line : lines) {
        // Turned into whole characters, because the first or last byte of a UTF-8 line would be
        // only a piece of a kana or bracket.
        const std::u32string characters = ToUtf32(Trim(line));
        if (characters.empty()) continue;
        EXPECT_EQ(std::u32string_view(U"（「『【〔〈《［｛([").find(characters.back()), std::u32string_view::npos)
            << "ends with an opening bracket: " << line;
        EXPECT_EQ(std::u32string_view(U"、。）」』】ーっゃゅょッャュョ").find(characters.front()),
                  std::u32string_view::npos)
            << "begins with a closing mark: " << line;
    }
}

// The rules page said トラッシュ, the card texts and their glossary 墓地, and the lessons 墓場; and a class had one
// name in the card texts and another on the deck rows.
TEST_F(OthersTabTest, EveryTextCallsTheGraveyardAndEachClassByOneName) {
    std::vector<std::pair<std::string, std::string>> texts = {{"the rules page", ReadPage("GameRuleButton", "8")}};
    // The server's tables hold the texts of the cards, the glossary and the lessons, so each
    // string in each column is gathered with its table and column as the place to name in a
    // failure.
    Server().With([&](server::Context& context) {
        server::MasterData& masters = context.Service<server::MasterData>();
        for (const std::string& table : masters.NamesBySize()) {
            for (const server::Row& row : masters.Table(table, context.Now()).Rows()) {
                for (const auto& [column, value] : row.Columns().items()) {
                    // A class's short name itself.
                    if (table == "class_master" && column == "name") continue;
                    if (value.is_string()) texts.emplace_back(table + "." + column, value.get<std::string>());
                }
            }
        }
        return 0;
    });
    const std::filesystem::path source(VELTRUNE_SOURCE_DIR);
    const std::string readme = files::ReadIfPresent(source / "README.md").value_or("");
    EXPECT_THAT(ToLower(readme), testing::Not(testing::HasSubstr("trash")));
    texts.emplace_back("README.md", readme);
    for (const char* folder : {"assets/scenarios", "assets/templates"}) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(source / folder)) {
            if (file.is_regular_file()) texts.emplace_back(file.path().string(), *files::ReadIfPresent(file.path()));
        }
    }
    // Guards against a walk that found next to nothing and would therefore find no stray word
    // either.
    ASSERT_GT(texts.size(), 1000u);
    for (const auto& [where, text] : texts) EXPECT_THAT(StrayWords(text), testing::IsEmpty()) << where;
}

TEST_F(OthersTabTest, TheBackKeyLeavesTheRulesPageWhenItHasNoEarlierPage) {
    Tap("GameRuleButton");
    WaitFor("Popup/AddButton");
    Tap("Popup/AddButton");
    const Ref<HtmlView> page = WaitObject("WebViewObject")->GetComponent<HtmlView>();
    WaitUntil([&] { return !page->IsLoading() && !page->PageText().empty(); }, "the page");
    Back();
    WaitGone("CommonWebView");
    EXPECT_TRUE(CanTap("GameRuleButton"));
}

TEST_F(OthersTabTest, ChangesAndResetsTheSettings) {
    Tap("SettingsButton");
    WaitFor("IsSound/OFFButton");
    Tap("IsSound/OFFButton");
    // The row has to be scrolled into view before its button can be tapped.
    ScrollTo("TurnEnd");
    Tap("TurnEnd/OFFButton");
    EXPECT_EQ(OptionData::Instance().GetBGMVolume(), 0);
    EXPECT_FALSE(OptionData::Instance().IsTurnEnd());

    ScrollTo("ResetButton");
    // The reset acts at once, so both values are checked while the page is still open.
    Tap("ResetButton");
    EXPECT_EQ(OptionData::Instance().GetBGMVolume(), OptionData::kDefaultVolume);
    EXPECT_TRUE(OptionData::Instance().IsTurnEnd());
    Tap("EnvironmentSettingUI/BackButton");
    WaitFor("SettingsButton");
}

// The failure reached only the log, and the page stayed open with its back button dead.
TEST_F(OthersTabTest, ASettingThatAFullDiskCannotKeepIsToldAndKeptOnceThereIsRoom) {
    // An empty reason means the small disk can be made here; otherwise the test is skipped with
    // the reason.
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // The device is chosen before `DataFolder()` is read, so that the disk of 64 MiB is mounted on
    // the folder this device uses.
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
    // Filled only after the game has come home, so that its start still has room to write and only
    // the setting meets a full disk.
    disk.Fill();
    changeTurnEnd("TurnEnd/OFFButton");
    WaitText("設定を保存できませんでした。");
    EXPECT_THAT(Text("CommonButtonPopup/Popup/Label"), testing::HasSubstr("端末の空き容量が足りないため"));
    EXPECT_THAT(*Find("CommonButtonPopup/Popup/Label")->GetComponent<Label>(), IsBrokenAsWritten());
    Frames(30);
    Snap("setting-not-kept");
    Tap("CommonButtonPopup/Popup/CloseButton");
    WaitFor("SettingsButton");
    // In effect all the same, until the game ends.
    EXPECT_FALSE(OptionData::Instance().IsTurnEnd());

    // Once there is room, leaving the page again keeps what was changed.
    Tap("SettingsButton");
    WaitFor("IsSound/OFFButton");
    // Room is made while the page is open and nothing is changed again, so leaving it has to save
    // the setting left over from before.
    disk.Empty();
    Tap("EnvironmentSettingUI/BackButton");
    WaitFor("SettingsButton");
    EXPECT_EQ(Find("CommonButtonPopup"), nullptr);
    // A fresh start reads the setting from the disk, which shows that it was kept and not merely
    // still in memory.
    Relaunch();
    EXPECT_FALSE(OptionData::Instance().IsTurnEnd());
}

TEST_F(OthersTabTest, ShowsTheBonusesAndHistoriesAndGoesBackAPageAtATime) {
    Tap("LoginBonusButton");
    // The calendars come one after the other, so the second appears only once the first is closed.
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
    // The back key must lead the same way as the button on the page, one page at a time.
    Back();
    WaitFor("DiamondInfoButton");
    Back();
    WaitFor("HistoryButton");
}

TEST_F(OthersTabTest, ACalendarWithoutTodayIsSkippedAndFreesTheScreen) {
    Arrange([](server::Player& player) {
        for (const server::Row& row : player.Rows(server::kUserLoginBonus)) {
            // A count of 99 lies beyond the days of the calendar, so it has no day to mark as
            // today.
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
    // A skipped calendar could leave the screen blocked, so a tap has to get through to the next
    // page.
    Tap("HistoryButton");
    WaitFor("DiamondInfoButton");
}

TEST_F(OthersTabTest, TheHistoriesListWhatTheServerWrote) {
    Arrange([](server::Player& player) {
        // The `#n` breaks the line where the item is sold, but the history drops it: "ダイヤ#n100個"
        // is listed as 「ダイヤ100個」.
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
    // The tap on the offer wall opens nothing, and the next link answering as usual shows that the
    // page was not left blocked. Terms of service is the third link, hence `kind=3`.
    Tap("TermsOfServiceButton");
    EXPECT_THAT(Device::LastOpenedUrl(), testing::HasSubstr("/webview/other/index.php?id="));
    EXPECT_THAT(Device::LastOpenedUrl(), testing::EndsWith("&kind=3"));
    WaitFor("Popup/AddButton");
    // The first back key closes only the message, the second leaves the page.
    Back();
    WaitGone("Popup/AddButton");
    Back();
    WaitFor("InfomationButton");
}

}  // namespace
}  // namespace veltrune
