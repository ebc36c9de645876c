/*
 * Tests story mode from the choice of class to the scenarios around a battle, and the scenario
 * player by itself. Tests of the first kind go through the real screens with downloaded scripts or
 * with a chapter record put straight into the client. Those of the second kind hand Play a script
 * of their own, move it on with TapUntil, and read the window's text and the character's position.
 * Two counters, raised by the callbacks given to the scene, tell whether a script ended or was
 * skipped, and how often.
 */
#include <filesystem>

#include "battle/scene/battle_scene_manager.h"
#include "data/data_manager.h"
#include "data/master/story_master.h"
#include "data/user/user_records.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/files.h"
#include "engine/storage/preferences.h"
#include "engine/ui/label.h"
#include "framework/framework.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/story/scenario/scenario_manager.h"
#include "scenes/story/scenario/scenario_manifest.h"
#include "scenes/story/scenario_scene_manager.h"
#include "scenes/story/story_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "support/battle_bot.h"
#include "support/frame_film.h"
#include "support/journey_test.h"
#include "support/matchers.h"
#include "support/scroll_bar_placement.h"

namespace veltrune {
namespace {

class StoryTest : public JourneyTest {
protected:
    void SetUp() override {
        BattleDriver::LogIn(*this);
        // Marks the help as seen, so that it does not open over the story scene in tests that are
        // not about it. The two help tests clear the mark again.
        TutorialManager::Instance().SetDescFlg(TutorialDescription::kBattleSingleStory);
    }

    /// Fetches the scripts that are new, as the title does, and returns how many that was.
    int Download() {
        const auto downloader = std::make_shared<FileDownloader>();
        ScenarioManager::MakeDownloadList(downloader);
        EXPECT_TRUE(FinishRequests());
        // Counted before the start, while the files are still to be fetched; once Start has done
        // its work nothing is left to count.
        const int count = downloader->DownloadCount();
        downloader->Start();
        EXPECT_TRUE(StepUntil([&] { return !downloader->NeedsDownload(); }));
        return count;
    }

    // Puts the script where a download would have left it: the text under its uuid, and a manifest
    // entry that ties that uuid to 7.xml. Scenario 7 then opens as any other. The callbacks only
    // count and lead to no other scene, so a test can go on looking after the end.
    void Play(const std::string& commands) {
        FileUtils::Save("Scenario/script", "<root><scene>" + commands + "</scene></root>", FileUtils::FileType::kData);
        ScenarioManifest({{"uuid", "script"}, {"name", "7.xml"}, {"update_time", 1}}).SaveManifest();
        ScenarioSceneManager::ReplaceScene(7, [this] { ++_ends; }, [this] { ++_skips; }, false);
        WaitScene("ScenarioScene");
    }

    // The condition is checked before each tap, so nothing is tapped if it holds already, and a
    // line that should be seen is not tapped away. When 400 taps are not enough, the ASSERT leaves
    // only this helper; the test that called it runs on.
    void TapUntil(const std::function<bool()>& condition) {
        for (int taps = 0; taps < 400 && !condition(); ++taps) TapAt({0, 0});
        ASSERT_TRUE(condition()) << "stopped at: " << Message();
    }

    static bool IsOnStage() { return static_cast<bool>(Find("ScenarioFrame")); }
    static std::string Message() { return Text("ScenarioFrame/Label"); }

    // Matches only while a download waits to be confirmed, which lets the title loop tell that
    // apart from arriving home.
    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";

    int _ends = 0;
    int _skips = 0;
};

TEST_F(StoryTest, FetchesEveryChaptersScriptsAndAtTheNextStartOneThatTheServerChanged) {
    EXPECT_GT(Download(), 0);
    for (int cls = 1; cls <= 5; ++cls) {
        for (const uint32_t id : StoryMaster::Instance().GetStoryMasterFromClass(CardClass(cls))->GetChapterIds()) {
            const auto chapter = ChapterMaster::Instance().GetValueFromPrimaryKey(id);
            // A chapter has a script before its battle and one after it. Both must be present and
            // hold at least one command.
            EXPECT_FALSE(ScenarioManager::LoadScenarioFile(chapter->_startScenarioId).GetSceneData().empty()) << id;
            EXPECT_FALSE(ScenarioManager::LoadScenarioFile(chapter->_endScenarioId).GetSceneData().empty()) << id;
            EXPECT_EQ(chapter->GetDeckCardIds(PlayerCamp::kEnemy).size(), 30u) << id;
        }
    }

    // The edits go into a copy of the server's content, so the scripts that other tests read stay
    // as they are.
    const std::filesystem::path scripts = CopyServerContent({"scenarios"}) / "scenarios";
    Json manifest = Json::parse(*files::Read(scripts / "Manifest.json"));
    Json& entry = manifest.at("1011.xml");
    const std::string script = "<root><scene><message>  書き直された一行  </message></scene></root>";
    // Scripts are stored under their uuid; the name 1011.xml exists only as a key in the manifest.
    files::Write(scripts / entry.at("uuid").get<std::string>(), script);
    // The size is in bytes, not characters. In UTF-8 the eight characters of the new line take 24
    // bytes, and with the 51 around them the script has 75. Size and digest must both be those of
    // the new text, as the manifest describes the file to be fetched.
    entry["filesize"] = script.size();
    crypto::Sha256 digest;
    digest.Add(script);
    entry["sha256"] = crypto::Hex(digest.Finish());
    // One more than before is enough to make the entry newer than the copy the client fetched
    // above.
    entry["update_time"] = entry.at("update_time").get<int64_t>() + 1;
    files::Write(scripts / "Manifest.json", manifest.dump());

    Start("TitleScene");
    WaitScene("TitleScene");
    Tap("TouchField");
    // The title may ask for a download before it goes on, so both outcomes are awaited together
    // and each request is confirmed until home is reached.
    while (Scenes::CurrentName() != "HomeScene") {
        WaitUntil([] { return Scenes::CurrentName() == "HomeScene" || CanTap(kDownload); }, "home or a download");
        if (CanTap(kDownload)) Tap(kDownload);
    }
    WaitIdle();
    ScenarioSceneManager::ReplaceScene(1011, [this] { ++_ends; }, nullptr, false);
    WaitScene("ScenarioScene");
    TapUntil([] { return Message() == "書き直された一行"; });
    TapAt({0, 0});
    WaitUntil([this] { return _ends == 1; }, "the script's end");
}

TEST_F(StoryTest, AChapterWonByTouchPlaysBothScenariosAndOpensTheNext) {
    // The scripts must be there first: without them a scenario ends by itself and there would be
    // nothing to tap through.
    Download();
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
    WaitScene("HomeScene");
    Tap("StoryButton");
    WaitScene("StoryScene");
    Snap("classes");
    Tap("DecisionButton");
    WaitText("第1章 砕けた大窓");
    Frames(60);
    // Goes from the chapter list to the end of the opening scenario. It runs again after a lost
    // battle, and the pictures are taken on the first run only.
    const auto startChapterOne = [this](bool isFirst) {
        Tap("ChapterListCell0/ChapterFrame");
        Frames(20);
        if (isFirst) Snap("popup");
        Tap("StartButton");
        WaitScene("ScenarioScene");
        if (isFirst) {
            // Text is typed letter by letter, so the start of the line alone would match too
            // early; the closing 。 shows that it is complete.
            TapUntil([] { return Message().starts_with("ならん") && Message().ends_with("。"); });
            Snap("scenario");
        }
        TapUntil([] { return !IsOnStage(); });
    };
    startChapterOne(true);

    // The first chapter's opponent is weak: the eager bot beats it, if not at once then at a later try. The launch's
    // seed makes each battle the same on every run.
    BattleDriver battle(*this);
    // The loop has no limit of its own. A win leaves it, and a loss on the third attempt fails the
    // ASSERT, so at most three battles are played.
    for (int attempt = 1; true; ++attempt) {
        BattleBot(battle, attempt, BattleBot::Style::kEager).PlayToEnd();
        // Asked before the result is finished, while the battle scene is still the current one.
        if (BattleSceneManager::Current()->GetResultState() == BattleResult::kWin) break;
        ASSERT_LT(attempt, 3) << "the first chapter is too hard:\n" << BattleDriver::Describe();
        battle.FinishResult();
        Tap("ReturnButton");
        WaitText("第1章 砕けた大窓");
        Frames(60);
        startChapterOne(false);
    }
    // How many steps the result takes depends on the rewards shown, so it is tapped on, ten frames
    // at a time, until the button for the next scenario answers.
    for (int step = 0; step < 200 && !CanTap("NextButton"); ++step) {
        // The clear reward comes in a popup of its own.
        TapAt(CanTap("CloseButton") ? PointOf(*Find("CloseButton")) : Vec2(-690, 900));
        Frames(10);
    }
    Tap("NextButton");
    WaitScene("ScenarioScene");
    TapUntil([] { return !IsOnStage(); });
    WaitText("第2章 笑う盗人");
    Frames(30);
    Snap("chapters");
    EXPECT_TRUE(UserChapter::Instance().GetValueFromPrimaryKey(1)->_isClear);

    TapText("第2章 笑う盗人");
    Frames(45);
    Snap("decks");
    EXPECT_EQ(Text("StorySceneMainUI/Title/Label"), "デッキ選択");
    Back();
    WaitText("第2章 笑う盗人");
    Frames(30);
    Back();
    WaitText("クラス選択");
    // The class page names the next chapter to play, which has moved on from the first to the
    // second.
    EXPECT_EQ(Text("ChapterName1"), "第2章 笑う盗人");
}

TEST_F(StoryTest, ItsHelpOpensOnTheFirstVisitOnlyAlsoAfterARestartAndAlwaysFromItsButton) {
    // Every other help has been seen.
    const int64_t seen = std::stoll(Preferences::GetString(DataManager::kTUTORIALDESCRIPTIONKey, "0"));
    // The seen helps are kept as one decimal number with a bit for each. Masking with ~story
    // clears this help and leaves the rest: 13 without the bit worth 4 becomes 9.
    const int64_t story = int64_t{1} << static_cast<int>(TutorialDescription::kBattleSingleStory);
    Preferences::SetString(DataManager::kTUTORIALDESCRIPTIONKey, std::to_string(seen & ~story));
    Preferences::Save();
    const auto visit = [this] {
        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
        WaitScene("HomeScene");
        Tap("StoryButton");
        WaitScene("StoryScene");
        WaitIdle();
    };
    // SetUp has already marked the help as seen in the running client. Logging in anew makes it
    // take up the saved number, in which the bit is clear.
    BattleDriver::LogIn(*this);
    visit();
    WaitObject("TutorialDescriptionPopup/Popup");
    Frames(15);
    Snap("help");
    Tap("TutorialDescriptionPopup/Popup/CloseButton");
    WaitGone("TutorialDescriptionPopup");
    // The second visit relies on what the running client remembers, the third on what was saved,
    // since the login in between reads it again. Only both together show that the flag was set and
    // kept.
    for (const bool restarts : {false, true}) {
        if (restarts) BattleDriver::LogIn(*this);
        visit();
        Frames(30);
        EXPECT_FALSE(Find("TutorialDescriptionPopup")) << (restarts ? "after a restart" : "on the second visit");
    }
    Tap("DescriptionButton");
    WaitObject("TutorialDescriptionPopup/Popup");
    Back();
    WaitGone("TutorialDescriptionPopup");
}

// A help seen on a folder that refuses the flag used to throw out of the scene's opening: no help, and no word.
TEST_F(StoryTest, AHelpWhoseSeenFlagCannotBeKeptStillOpensAndSaysSo) {
    // The flag has to be cleared and saved before the file is blocked below, since nothing can be
    // saved after that.
    const int64_t seen = std::stoll(Preferences::GetString(DataManager::kTUTORIALDESCRIPTIONKey, "0"));
    const int64_t story = int64_t{1} << static_cast<int>(TutorialDescription::kBattleSingleStory);
    Preferences::SetString(DataManager::kTUTORIALDESCRIPTIONKey, std::to_string(seen & ~story));
    Preferences::Save();
    BattleDriver::LogIn(*this);
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
    WaitScene("HomeScene");
    WaitIdle();
    // A folder where the file belongs stops it being replaced.
    const std::filesystem::path preferences = DataFolder() / "Preferences.json";
    std::filesystem::remove(preferences);
    // The folder is given something inside, so that it cannot simply be removed like a file or an
    // empty folder.
    std::filesystem::create_directories(preferences / "in the way");
    Tap("StoryButton");
    WaitText("説明を読んだことを");
    EXPECT_THAT(Text("CommonButtonPopup/Popup/Label"), testing::HasSubstr("書き込めないため"));
    // The help opens all the same, over the message.
    WaitObject("TutorialDescriptionPopup/Popup");
    // The help lies on top and has to go first; only then can the message below it be closed.
    Tap("TutorialDescriptionPopup/Popup/CloseButton");
    WaitGone("TutorialDescriptionPopup");
    Frames(30);
    Snap("help-flag-not-kept");
    Tap("CommonButtonPopup/Popup/CloseButton");
    WaitGone("CommonButtonPopup");
    EXPECT_EQ(Scenes::CurrentName(), "StoryScene");
}

TEST_F(StoryTest, AChapterWithoutADeckIsPlayedWithThePlayers) {
    // Id 5 is this class's second chapter, opened but not cleared, so the third is still shut. The
    // record goes into the client only, with its values as strings.
    const Json opened = {
        {"own_id", "1"}, {"chapter_id", "5"}, {"insert_date", "2020-01-01 00:00:00"}, {"is_clear", "0"}};
    UserChapter::Instance().SetValues(std::vector<Json>(1, opened));
    StorySceneManager::ReplaceScene(CardClass::kRud, StorySceneMainUIManager::PageKind::kChapterSelect, 0, false);
    WaitText("第3章 最後のひと巻き");
    Frames(30);
    // The third chapter is not open, yet its icon still shows what clearing it would bring.
    Tap("ChapterListCell2/GradeIcon");
    Frames(15);
    Snap("reward");
    Tap("CloseButton");
    TapText("第2章 月の番人");
    WaitText("工房の手ほどき");
    Frames(30);
    // A deck of another class is greyed, and a touch on it says which class to pick.
    TapText("騎士の心得");
    WaitObject("CommonPopup");
    WaitIdle();
    Snap("other-class");
    EXPECT_THAT(Text("CommonPopup/Popup"), testing::HasSubstr("ルドヴェリオのデッキを選んでください。"));
    Tap("CommonPopup/Popup/CloseButton");
    WaitGone("CommonPopup");
    // A deck of the right class is accepted on the same page, straight after the refusal.
    TapText("工房の手ほどき");
    Tap("StartButton");
    // The scripts were never downloaded, so the scenario ends by itself.
    WaitScene("BattleScene");
}

// A chapter not yet open was grey, and a tap on it did nothing.
TEST_F(StoryTest, AChapterNotYetOpenSaysHowItOpens) {
    const Json opened = {
        {"own_id", "1"}, {"chapter_id", "5"}, {"insert_date", "2020-01-01 00:00:00"}, {"is_clear", "0"}};
    UserChapter::Instance().SetValues(std::vector<Json>(1, opened));
    StorySceneManager::ReplaceScene(CardClass::kRud, StorySceneMainUIManager::PageKind::kChapterSelect, 0, false);
    WaitText("第3章 最後のひと巻き");
    Frames(30);
    TapText("第3章 最後のひと巻き");
    WaitObject("CommonPopup");
    WaitIdle();
    Snap("chapter-not-open");
    EXPECT_THAT(Text("CommonPopup/Popup"), testing::HasSubstr("勝利すると遊べるようになります。"));
    EXPECT_THAT(*Find("CommonPopup/Popup/Label")->GetComponent<Label>(), IsBrokenAsWritten());
    Tap("CommonPopup/Popup/CloseButton");
    WaitGone("CommonPopup");
    // The chapter that is open still leads on to its decks.
    TapText("第2章 月の番人");
    WaitText("工房の手ほどき");
}

// The deck list's scroll bar, once moved onto the page's bar panel, kept its place from the list and stood in the
// middle of the screen.
TEST_F(StoryTest, BothListsOfAClassHaveTheirScrollBarAtTheirRightEdge) {
    const Json opened = {
        {"own_id", "1"}, {"chapter_id", "5"}, {"insert_date", "2020-01-01 00:00:00"}, {"is_clear", "0"}};
    UserChapter::Instance().SetValues(std::vector<Json>(1, opened));
    StorySceneManager::ReplaceScene(CardClass::kRud, StorySceneMainUIManager::PageKind::kChapterSelect, 0, false);
    WaitText("第3章 最後のひと巻き");
    Frames(30);
    const auto chapters = Find("ChapterTable/ChapterView")->GetComponent<CommonTableView>();
    // Stops the test if the list is missing, as the next line dereferences it.
    ASSERT_TRUE(chapters);
    ExpectScrollBarBeside(*chapters);
    TapText("第2章 月の番人");
    WaitText("工房の手ほどき");
    Frames(30);
    Snap("deck-list");
    const auto decks = Find("DeckTable/DeckView")->GetComponent<CommonTableView>();
    ASSERT_TRUE(decks);
    // The deck list's bar is expected at an offset of its own, whereas the chapter list is checked
    // without one.
    ExpectScrollBarBeside(*decks, Vec3{16, -116, 0});
}

TEST_F(StoryTest, TypesLogsAndSkipsOnce) {
    std::string lines;
    // The lines are long so that the first is still being typed when it is looked at. The number
    // stands at the end, so ends_with is true only once a line is complete.
    for (int line = 1; line <= 6; ++line) {
        lines += fmt::format(
            R"(<message viewName="声">  これは長い長い長い長い長い長い長い長い長い長い長い長い{}行目  </message>)",
            line);
    }
    // The wait after the last message keeps the script running, so that there is still something
    // to skip.
    Play(lines + R"(<wait time="2"/>)");
    EXPECT_FALSE(Message().ends_with("1行目"));
    // The first tap on a line being typed completes it; it takes another to go on to the next.
    TapAt({0, 0});
    EXPECT_TRUE(Message().ends_with("1行目"));
    TapUntil([] { return Message().ends_with("6行目"); });

    Tap("LogButton");
    Frames(20);
    Snap("log");
    const float newest = Find("Contents/ScrollView")->LocalPosition().y;
    // The log opens at its newest entry, and the drag has to move the list away from that
    // position.
    Drag({0, 0}, {0, -400});
    EXPECT_LT(Find("Contents/ScrollView")->LocalPosition().y, newest);
    Back();
    Frames(15);

    TapAt({0, 0});
    // With the log closed, the back key opens the popup that offers to skip.
    Back();
    Tap("Popup/SkipButton");
    Frames(90);
    Snap("skip");
    EXPECT_EQ(_skips, 1);
    // Skipping calls its own callback in place of the one for the end, so a scene that starts a
    // script must handle both.
    EXPECT_EQ(_ends, 0);
}

TEST_F(StoryTest, TheNamePlateShowsOnlyWhileSomeoneSpeaks) {
    // The second message has no viewName and so no speaker. The long wait at the end holds the
    // script at the cleared window while it is checked.
    Play(R"(<message viewName="声">  一行目  </message><message>  語り  </message>)"
         R"(<message viewName="声">  三行目  </message><clearMessage/><wait time="30"/>)");
    const auto plateAt = [this](const std::string& line) {
        // Each line is tapped whole, then away, until the one asked for is shown.
        TapUntil([&] { return Message() == line; });
        return static_cast<bool>(Find("MainUI/NameFrame"));
    };
    EXPECT_TRUE(plateAt("一行目"));
    EXPECT_FALSE(plateAt("語り"));
    EXPECT_TRUE(plateAt("三行目"));
    // Cleared, the window shows no empty plate while the script waits.
    TapUntil([] { return Message().empty(); });
    EXPECT_FALSE(Find("MainUI/NameFrame"));
}

TEST_F(StoryTest, MotionsBesideAMessageSettleWhenItIsLeft) {
    // Each motion is paired with the place it must end at, and each starts where the one before
    // ended. Shake and jump return to 180, where slideIn to area D put the character; sinkDown
    // keeps the -1500 of slideOut and adds its own depth.
    const std::pair<const char*, Vec2> motions[] = {
        {R"(name="slideIn" direction="up" area="D")", {180, 0}},
        {R"(name="shake" distance="30" num="1")", {180, 0}},
        {R"(name="jump" distance="60")", {180, 0}},
        {R"(name="move" area="B")", {-180, 0}},
        {R"(name="invert" area="E")", {360, 0}},
        {R"(name="slideOut" direction="left")", {-1500, 0}},
        {R"(name="sinkDown" downTime="9" sideDistance="0" sideSpeed="0")", {-1500, -1300}},
    };
    std::string script = R"(<character id="1" skinID="100" area="A"/>)";
    for (const auto& [motion, end] : motions) {
        // The motion runs for nine seconds beside the message "..", so being in place at the next
        // message comes from leaving the first, not from time running out. That next message is
        // the motion's own text, by which the loop below recognises it.
        script += fmt::format(
            R"(<motion charaID="1" time="9" {0}/><message>  ..  </message><message>  {0}  </message>)", motion);
    }
    Play(script);
    for (const auto& [motion, end] : motions) {
        TapUntil([text = motion] { return Message() == text; });
        EXPECT_EQ(Vec2(Find("ScenarioCharacter")->LocalPosition()), end) << motion;
    }
}

TEST_F(StoryTest, ASinkingCharacterSinksAndSwaysInStepFromItsFirstFrame) {
    // Both constants repeat values in the script, sideSpeed and downTime, and must change with
    // them. Over two seconds the sway covers 200, well short of the sideDistance of 900, so it
    // never turns back.
    constexpr float kSideSpeed = 100;
    constexpr float kDownTime = 2;
    Play(R"(<character id="1" skinID="100" area="A"/><message>  立つ  </message>)"
         R"(<motion charaID="1" name="sinkDown" downTime="2" sideDistance="900" sideSpeed="100"/>)"
         R"(<message>  沈む  </message>)");
    TapUntil([] { return Message() == "立つ"; });
    // Taken before the sinking starts, since both shares are measured from here.
    const Vec3 start = Find("ScenarioCharacter")->LocalPosition();
    TapUntil([] { return Message() == "沈む"; });
    int moving = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const Vec3 at = Find("ScenarioCharacter")->LocalPosition();
        if (at.y <= -1300) break;
        // The share of the way down and the share of the sway say the same time.
        const float down = (start.y - at.y) / (start.y + 1300);
        const float across = (at.x - start.x) / (kSideSpeed * kDownTime);
        // Frames in which the sway has not begun are left out of the comparison. The count makes
        // sure that enough others were compared, as the loop would otherwise pass without checking
        // anything.
        if (at.x != start.x) ++moving;
        if (at.x != start.x) EXPECT_NEAR(down, across, 1e-3) << "frame " << frame;
        Frames(1);
    }
    EXPECT_GT(moving, 10);
    EXPECT_EQ(Find("ScenarioCharacter")->LocalPosition().y, -1300);
}

TEST_F(StoryTest, EveryCommandMotionAndEmotionEndsInPlaceWhenTappedFast) {
    // Three characters are placed so that two can be cleared later while the first goes through
    // the motions one after another. A message follows each of them, and tapping it away cuts
    // short what is still running.
    std::string script = R"(<playBGM sheet="bgmMain01" name="1"/><background id="castle"/><screenFadeOut time="0.4"/>
        <character id="1" name="アルティナ" skinID="100" area="A"/><character id="2" skinID="101" area="E"/>
        <character id="3" skinID="200" area="C"/><playSE sheet="seEffect" name="rumble"/>
        <playVoice sheet="sevrina" name="10002"/><shakeScreen distance="24" time="0.4" num="3"/>)";
    for (const char* motion :
         {R"(charaID="1" name="fadeIn" time="0.3")",
          R"(charaID="1" name="slideIn" direction="left" area="B" time="0.3")",
          R"(charaID="1" name="shake" distance="20" time="0.3" num="2")",
          R"(charaID="1" name="jump" distance="40" time="0.3")",
          R"(charaID="1" name="move" area="C" time="0.3" effectOnly="1")", R"(charaID="1" name="invert" area="D")",
          R"(charaID="1" name="light" lightFlg="0")", R"(charaID="1" name="fadeOut" time="0.3")",
          R"(charaID="1" name="fadeIn" time="0.3")", R"(charaID="2" name="slideOut" direction="right" time="0.3")",
          R"(charaID="3" name="sinkDown" downTime="0.3" sideDistance="9" sideSpeed="2")"}) {
        script += fmt::format(R"(<motion {}/><message charaID="1">  動き  </message>)", motion);
    }
    // A looping emotion has no end of its own, so only going on to the next command can stop it.
    for (const std::string& name : Split("joy anger troubled surprised question inspiration impatience heart moyamoya "
                                         "silence waiwai drop",
                                         ' ')) {
        script += fmt::format(R"(<emotion charaID="1" name="{}" loop="1"/><message>  {}  </message>)", name, name);
    }
    script += R"(<screenCurtainFadeIn color="white" time="0.2"/><screenCurtainFadeOut color="white" time="0.2"/>
        <screenFadeIn time="0.2"/><screenFadeOut time="0.2"/><wait time="0.2"/><clearMessage/>
        <clearCharacter characterIDs="2:3"/><message charaID="1">  終わり  </message><clearAll/><wait time="0.2"/>)";
    Play(script);
    TapUntil([] { return Message() == "終わり"; });
    Frames(5);
    Snap("settled");
    // The other two are cleared; the first stands where its last move put it, faded back in.
    EXPECT_EQ(Vec2(Find("ScenarioCharacter")->LocalPosition()), Vec2(180, 0));
    EXPECT_FLOAT_EQ(Find("ScenarioCharacter/CharacterTexture")->GetComponent<Widget>()->Alpha(), 1.0f);
    EXPECT_EQ(_ends, 0);
    // More taps than the remaining commands need, to show that the end is still reported only
    // once.
    for (int tap = 0; tap < 20; ++tap) TapAt({0, 0});
    WaitUntil([this] { return _ends == 1; }, "the script's end");
    EXPECT_EQ(_ends, 1);
    EXPECT_EQ(_skips, 0);
}

TEST_F(StoryTest, NoCommandLeavesTheScriptWaiting) {
    // Mixes commands with missing, zero or negative times, characters that were never placed, an
    // emotion without a name and an unknown area. None has a message, so the script must come to
    // its end without a single tap.
    std::string script = R"(<background id="tower"/><character id="1" skinID="300" area="C"/><character id="2"/>
        <screenFadeIn time="0"/><screenFadeOut time="-1"/><shakeScreen distance="9" time="0.2" num="1"/>
        <screenCurtainFadeIn color="white"/><screenCurtainFadeOut color="white"/>
        <motion charaID="9" name="fadeIn" time="1" effectOnly="1"/><emotion charaID="9" loop="1" effectOnly="1"/>
        <motion charaID="1" name="move" area="Z" time="1" effectOnly="1"/>
        <motion charaID="1" name="move" area="B" time="0.1"/><motion charaID="1" name="move" area="C" time="0.3" effectOnly="1"/>
        <motion charaID="1" name="fadeOut" time="0.1" effectOnly="1"/><motion charaID="1" name="fadeIn" time="0" effectOnly="1"/>
        <motion charaID="1" name="light" lightFlg="1" effectOnly="1"/><playVoice sheet="sevrina" name="10002"/>)";
    for (const std::string& name : Split("joy anger troubled surprised question inspiration impatience heart moyamoya "
                                         "silence waiwai drop",
                                         ' ')) {
        script += fmt::format(R"(<emotion charaID="1" name="{}" loop="0" effectOnly="1"/>)", name);
    }
    // The list of ids holds one that is not a number and one that is not on stage, next to the one
    // that is.
    Play(script + R"(<clearCharacter characterIDs="x:9:1"/><clearAll/>)");
    Frames(75);
    Snap("emotion");
    WaitUntil([this] { return _ends == 1; }, "the script's end");
}

TEST_F(StoryTest, AMalformedScriptStillLeadsToTheNextScene) {
    Play("<wait/>");
    // The script is rejected as a whole, since a wait needs a time. The end callback must still be
    // called, because it alone leads on to the next scene.
    ScenarioSceneManager::ReplaceScene(7, [] { StorySceneManager::ReplaceScene(); }, nullptr, false);
    WaitScene("StoryScene");
    ExpectErrors("7.xml cannot be read");
}

// The window keeps the last message until the first letter of the next is typed, never standing empty between them.
TEST_F(StoryTest, AMessageTakesOverTheWindowWithoutAnEmptyFrame) {
    Play(R"(<message viewName="声">  一つ目の台詞が窓に残る  </message>)"
         R"(<message viewName="声">  二つ目の台詞  </message><wait time="30"/>)");
    TapUntil([] { return Message() == "一つ目の台詞が窓に残る"; });
    Frames(10);
    // Filming starts while the first message stands complete, so that the change itself is on the
    // film and not only what comes after it.
    FrameFilm film(*this, "message", {-660, -880, 1220, 400});
    TapAt({0, 0});
    Frames(20);
    // Shows that the second message really took over within the filmed frames; if the first had
    // just stayed, no frame would be empty either.
    EXPECT_TRUE(Message().starts_with("二つ目"));
    EXPECT_EQ(film.BareFrame(), std::nullopt) << film.Describe();
}

}  // namespace
}  // namespace veltrune
