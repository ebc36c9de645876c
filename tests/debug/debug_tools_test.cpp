#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "data/master/card_master.h"
#include "debug/ai_battle_setting_scene_main_ui_manager.h"
#include "debug/battle_simulator_scene_manager.h"
#include "debug/canvas_scaler.h"
#include "debug/create_web_card_texture_manager.h"
#include "debug/debug_dropdown.h"
#include "debug/debug_options.h"
#include "debug/linux_process.h"
#include "debug/playable_animator.h"
#include "debug/special_card_check_scene_manager.h"
#include "debug/special_card_editor_scene_manager.h"
#include "debug/test_scenes.h"
#include "engine/anim/particle_system.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/core/time.h"
#include "engine/platform/debug_console.h"
#include "engine/scene/scenes.h"
#include "engine/storage/files.h"
#include "framework/scene/scene_base.h"
#include "fx/cutin/screen_cutins.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/particle/particle_base.h"
#include "fx/particle/particle_manager.h"
#include "net/common_define.h"
#include "net/file_utils.h"
#include "server/context.h"
#include "server/debug_uploads.h"
#include "support/journey_test.h"
#include "support/test_mount.h"

namespace veltrune {
namespace {

using testing::Optional;
using testing::StartsWith;

class DebugToolsTest : public JourneyTest {
protected:
    DebugToolsTest() { Options().isDebug = true; }

    /// What a developer does in the console's panel, which shows over the game with F1.
    void Console(const std::function<void()>& use) {
        DebugConsole::SetOpen(true);
        use();
        Frames(2);
    }
    void PickRow(const std::string& row, const std::string& cell) {
        Tap(row + "/view");
        WaitIdle();
        Tap(cell);
        WaitIdle();
    }
};

TEST_F(DebugToolsTest, StayOutOfReachWithoutTheDebugSwitch) {
    Options().isDebug = false;
    InstallVeteran();
    EXPECT_THROW(Start("AIBattleSettingScene"), std::runtime_error);
    Start("");
    EXPECT_FALSE(DebugConsole::IsEnabled());
    DebugConsole::SetOpen(true);
    EXPECT_FALSE(DebugConsole::IsOpen());

    // Nor does the server take a picture.
    const std::string fileName = CreateWebCardTextureManager::FileName(11000);
    FileUtils::Save(CreateWebCardTextureManager::Folder() + fileName, std::string("\x89PNG\r\n\x1a\n") + "picture",
                    FileUtils::FileType::kNone);
    EXPECT_TRUE(LinuxProcess::Start(CreateWebCardTextureManager::kUploadProgram,
                                    CreateWebCardTextureManager::UploadOptions(fileName))
                    .empty());
    EXPECT_THAT(FileUtils::Load(LinuxProcess::LogPath(LinuxProcess::kCheckLog), FileUtils::FileType::kNone),
                Optional(StartsWith("Failure Time: ")));
}

TEST_F(DebugToolsTest, TheConsoleSetsTheTimeScaleDeletesTheResumeDataAndOpensTheWindow) {
    GoHome();
    ASSERT_TRUE(DebugConsole::IsEnabled());
    EXPECT_EQ(DebugConsole::Categories(),
              (std::vector<std::string>{"General", "BasicCommand", "UserDelete", "Battle", "SceneMove"}));
    std::vector<std::string> basic;
    for (const ConsoleEntry* entry : DebugConsole::EntriesOf("BasicCommand")) basic.push_back(entry->name);
    EXPECT_EQ(basic, (std::vector<std::string>{"TimeScale", "IsDisplayDebugWindow", "BattleEnemyCardMakeItFront"}));
    EXPECT_EQ(DebugConsole::Find("SceneName")->text(), "HomeScene\n※DebugConsoleを開いた時点でのSceneになります");

    Console([] { DebugConsole::Enter("TimeScale", 2.04f); });
    EXPECT_FLOAT_EQ(Time::Scale(), 2.0f);
    Console([] { DebugConsole::Enter("TimeScale", 25); });
    EXPECT_FLOAT_EQ(Time::Scale(), DebugOptions::kTimeScaleMax);
    Console([] { DebugConsole::Enter("TimeScale", 0); });
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
    Console([] { DebugConsole::Enter("TimeScale", 1); });

    Console([] { DebugConsole::Switch("IsDisplayDebugWindow", true); });
    WaitObject("DebugWindow/Container/CloseButton");
    EXPECT_EQ(Text("DebugWindow/Container/SceneName"), "HomeScene");
    EXPECT_TRUE(Find("DebugWindow/Container/UserID"));
    EXPECT_TRUE(Find("DebugWindow/Container/DeleteUserButton"));
    Frames(3);
    EXPECT_TRUE(Text("DebugWindow/Container/FPS").starts_with("FPS "));
    EXPECT_TRUE(Text("DebugWindow/Container/AllocMemory").ends_with(" KB"));
    Snap("debug_window");
    Tap("DebugWindow/Container/CloseButton");
    WaitGone("DebugWindow");
}

TEST_F(DebugToolsTest, KeepsTheAiBattlePicksForTheNextVisitAndStartsWithThem) {
    GoHome();
    Console([] { DebugConsole::Press("AIBattleScene"); });
    WaitScene("AIBattleSettingScene");
    WaitIdle();
    Tap("SelectCell0");
    PickRow("EnemySetting/Deck", "SelectCell1");
    PickRow("EnemySetting/CommonAI", "SelectCell0");
    PickRow("EnemySetting/ClassAI", "SelectCell0");
    PickRow("EnemySetting/Strength", "SelectCell2");
    PickRow("MySetting/Strength", "SelectCell0");
    Snap("ai_battle_setting");
    // My side still lacks its AIs, so the start waits.
    Tap("StartButton");
    WaitIdle();
    EXPECT_FALSE(FileUtils::IsFileExists(AIBattleSettingSceneMainUIManager::SaveFile, FileUtils::FileType::kData));

    Tap("MySetting/Strength/view");
    WaitIdle();
    Tap("RemoveButton");
    EXPECT_EQ(Text("MySetting/Strength/view/Title"), "設定されていません");
    Tap("MyPlayer/Check");
    Tap("StartButton");
    WaitIdle();
    const Json saved = FileUtils::LoadToJson(AIBattleSettingSceneMainUIManager::SaveFile, FileUtils::FileType::kData);
    EXPECT_EQ(saved.at("my").size(), 1u);
    EXPECT_EQ(saved.at("my_player"), 1);
    EXPECT_TRUE(DebugOptions::Instance().BattleEnemyCardMakeItFront());
    WaitScene("BattleScene");
    WaitUntil([] { return BattleSnapshotManager::Instance().IsExistsSnapshot(); }, "the battle's resume data");

    Console([] { DebugConsole::Press("AIBattleScene"); });
    WaitScene("AIBattleSettingScene");
    WaitIdle();
    Console([] { DebugConsole::Press("RemoveBattleSnapshot"); });
    EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
    EXPECT_EQ(Text("MySetting/Deck/view/Desc"), "ID: 101");
    EXPECT_EQ(Text("EnemySetting/Deck/view/Desc"), "ID: 102");
    EXPECT_EQ(Text("EnemySetting/Strength/view/Desc"), "ID: 3 (普通)");
    EXPECT_EQ(Text("MySetting/CommonAI/view/Title"), "設定されていません");
}

}  // namespace
}  // namespace veltrune

namespace veltrune {
namespace {

TEST_F(DebugToolsTest, TheDebugBattleStartsAtATouchAndTheSimulatorPlaysItsScenarioAgain) {
    StartAsVeteran("DebugBattleScene");
    WaitScene("DebugBattleScene");
    Snap("debug_battle");
    Tap("Canvas/StartButton");
    WaitScene("BattleScene");
    EXPECT_EQ(BattleManager::Instance().GetBattleKind(), BattleKind::kPractice);

    Quit();
    Start("ScenarioSimulatorScene");
    WaitScene("ScenarioSimulatorScene");
    WaitScene("ScenarioScene");
    Snap("scenario");
    for (int round = 0; round < 2; ++round) {
        // Without a skip action of its own, a skip ends the scenario, and the simulator comes round again.
        const Ref<SceneBase> played = SceneBase::GetInstance();
        Tap("MainUI/SkipButton");
        Tap("Popup/SkipButton");
        WaitUntil([played] { return SceneBase::GetInstance() != played && Scenes::CurrentName() == "ScenarioScene"; },
                  "the scenario once more");
        WaitScene("ScenarioScene");
    }
}

}  // namespace
}  // namespace veltrune

namespace veltrune {
namespace {

class SpecialCardTest : public DebugToolsTest {
protected:
    /// Through the title and its downloads, which bring the special cards' bundles.
    void ArriveHomeWithTheBundles() {
        StartAsVeteran();
        WaitScene("TitleScene");
        Tap("TouchField");
        while (true) {
            WaitUntil([] { return Scenes::CurrentName() == "HomeScene" || CanTap(kDownload); }, "home or a download");
            if (Scenes::CurrentName() == "HomeScene") break;
            Tap(kDownload);
            WaitGone("ConfirmDownloadPopup");
        }
        WaitScene("HomeScene");
    }

    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";
};

TEST_F(SpecialCardTest, PreviewsASpecialCardInGreyWithoutChangingTheCardTable) {
    ArriveHomeWithTheBundles();
    Console([] { DebugConsole::Press("SpecialCardCheckScene"); });
    WaitScene("SpecialCardCheckScene");
    WaitIdle();
    Tap("Rarity/SelectButton");
    Tap("Popup/ItemParent/Gold");
    WaitIdle();
    const auto view = Find("MainUI")->GetComponent<SpecialCardCheckSceneMainUIManager>();
    EXPECT_FALSE(view->GetCard()) << "no card before an animation is chosen";

    Tap("SS/SelectButton");
    WaitIdle();
    Snap("animations");
    Tap("SelectItemSP31000");
    WaitIdle();
    Tap("Particle/SelectButton");
    Tap("SelectItemPaticleなし");
    WaitIdle();
    EXPECT_EQ(Text("Particle/SelectedName"), "Not Select.");
    ASSERT_TRUE(view->GetCard());
    const uint32_t cardId = view->GetCard()->GetCardId();
    EXPECT_EQ(CardMaster::Instance().GetValueFromPrimaryKey(cardId)->GetRarity(), CardRare::kG);
    EXPECT_FALSE(CardMaster::Instance().GetValueFromPrimaryKey(cardId)->_specialCard);
    Frames(20);
    Snap("special_card");

    Tap("SetGrayScaleButton");
    EXPECT_TRUE(view->IsGray());
    Frames(10);
    Snap("special_card_grey");
    Tap("Particle/SelectButton");
    Tap("SelectItemSP31000");
    WaitIdle();
    EXPECT_TRUE(view->IsGray()) << "the next card keeps the grey";
}

TEST_F(DebugToolsTest, TheEditorCyclesItsThreeViewsAndTurnsGreyAndHolographic) {
    InstallVeteran();
    Start("SpecialCardEditorScene");
    WaitObject("SystemButtons/ViewMode/Button");
    WaitUntil([] { return Text("SystemUI/SSName") == "SP11000"; }, "the editor's cards");
    const auto editor = Find("SceneManager")->GetComponent<SpecialCardEditorSceneManager>();
    using Mode = SpecialCardEditorSceneManager::ViewMode;
    Frames(10);
    Snap("editor_both");
    const std::pair<Mode, std::string> cycle[] = {{Mode::k3D, "3D"}, {Mode::kUI, "UI"}, {Mode::k3DAndUI, "3D&UI"}};
    for (const auto& [mode, label] : cycle) {
        Tap("SystemButtons/ViewMode/Button");
        EXPECT_EQ(editor->GetViewMode(), mode);
        EXPECT_EQ(Text("SystemButtons/ViewMode/Button/Label"), label);
        Frames(5);
        Snap("editor_" + label);
    }
    Tap("SystemButtons/GrayScale/Button");
    Tap("SystemButtons/Hologram/Button");
    EXPECT_TRUE(editor->IsGray());
    EXPECT_TRUE(editor->IsHologram());
    EXPECT_EQ(Text("SystemButtons/Hologram/Button/Label"), "ON");
    Frames(10);
    Snap("editor_grey_hologram");
}

}  // namespace
}  // namespace veltrune

namespace veltrune {
namespace {

TEST_F(DebugToolsTest, CapturesEveryCardToAPictureOnDiskAndOnTheServer) {
    InstallVeteran();
    Start("CreateWebCardTexture");
    WaitUntil([] { return Find("SceneManager") != nullptr; }, "the tool");
    const auto tool = Find("SceneManager")->GetComponent<CreateWebCardTextureManager>();
    WaitUntil([tool] { return tool && tool->IsFinished(); }, "every card's picture", 20000);

    const std::filesystem::path uploaded = Server().With([](server::Context& context) {
        return context.Service<server::DebugUploads>().folder;
    }) / "WebTexture";
    const auto cards = CardMaster::Instance().GetValueToList();
    ASSERT_FALSE(cards.empty());
    for (const auto& card : cards) {
        const std::string fileName = CreateWebCardTextureManager::FileName(card->_cardId);
        const auto local =
            FileUtils::Load(CreateWebCardTextureManager::Folder() + fileName, FileUtils::FileType::kNone);
        ASSERT_TRUE(local) << fileName;
        EXPECT_TRUE(local->starts_with("\x89PNG"));
        EXPECT_EQ(files::Read(uploaded / fileName), local) << fileName;
    }
    if (const char* shots = std::getenv("VELTRUNE_SHOTS")) {
        const std::string first = CreateWebCardTextureManager::FileName(cards.front()->_cardId);
        files::Write(std::filesystem::path(shots) / "captured_card.png", *files::Read(uploaded / first));
    }
    const std::string log =
        FileUtils::Load(LinuxProcess::LogPath(LinuxProcess::kCheckLog), FileUtils::FileType::kNone).value_or("");
    EXPECT_EQ(std::ranges::count(log, '\n'), std::ssize(cards));
    EXPECT_FALSE(Contains(log, "Failure"));
    // A name the server would not keep.
    FileUtils::Save(CreateWebCardTextureManager::Folder() + "Card/x.png", std::string("\x89PNG\r\n\x1a\n"),
                    FileUtils::FileType::kNone);
    EXPECT_TRUE(LinuxProcess::Start(CreateWebCardTextureManager::kUploadProgram,
                                    CreateWebCardTextureManager::UploadOptions("Card/x.png"))
                    .empty());
}

// An upload that the server refused or could not store was logged as done, with its program's empty output.
TEST_F(DebugToolsTest, ACaptureWhoseUploadsTheServerCannotStoreSaysSoForEachPicture) {
    InstallVeteran();
    files::Write(DataFolder() / "Server" / "WebTexture" / "Card", "a file where the folder goes");
    Start("CreateWebCardTexture");
    WaitUntil([] { return Find("SceneManager") != nullptr; }, "the tool");
    const auto tool = Find("SceneManager")->GetComponent<CreateWebCardTextureManager>();
    WaitUntil([tool] { return tool && tool->IsFinished(); }, "every card's picture", 20000);
    std::vector<std::string> told;
    for (const std::string& error : Log::TakeErrors()) {
        if (!Contains(error, "The server failed on /WebTexture/upload.php")) told.push_back(error);
    }
    const auto cards = CardMaster::Instance().GetValueToList();
    // As many as the log keeps, in the order of the cards.
    ASSERT_FALSE(told.empty());
    ASSERT_LE(told.size(), cards.size());
    for (size_t index = 0; index < told.size(); ++index) {
        EXPECT_THAT(told[index], testing::HasSubstr(CreateWebCardTextureManager::FileName(cards[index]->_cardId) +
                                                    " was not uploaded: the server refused it or could not store it"));
    }
}

// A picture that the server could not write was answered 200, with an envelope the tool does not read, and so
// counted as uploaded.
TEST_F(DebugToolsTest, AnUploadThatTheServerCannotWriteFailsForTheToolAndGoesThroughOnceItCan) {
    const std::filesystem::path uploaded = DataFolder() / "Server" / "WebTexture";
    const std::string why = TestMount::Unavailable();
    std::optional<TestMount> disk;
    // Laid before the server starts, so that its threads write to it.
    if (why.empty()) disk.emplace(TestMount::SmallDisk(uploaded, 1 << 20));
    Start("");
    FileUtils::Save(CreateWebCardTextureManager::CertificateFile(), CommonDefine::Profile().rootCertificate,
                    FileUtils::FileType::kNone);
    const std::string picture = std::string("\x89PNG\r\n\x1a\n") + std::string(4096, 'p');
    FileUtils::Save(CreateWebCardTextureManager::Folder() + "Card/7.png", picture, FileUtils::FileType::kNone);
    const auto upload = [] {
        return !LinuxProcess::Start(CreateWebCardTextureManager::kUploadProgram,
                                    CreateWebCardTextureManager::UploadOptions("Card/7.png"))
                    .empty();
    };

    if (disk) {
        disk->Fill();
        EXPECT_FALSE(upload()) << "on a full disk";
        disk->Empty();
    }
    std::filesystem::remove_all(uploaded / "Card");
    files::Write(uploaded / "Card", "a file where the folder goes");
    EXPECT_FALSE(upload()) << "where the folder cannot be made";
    EXPECT_FALSE(std::filesystem::is_directory(uploaded / "Card"));
    std::filesystem::remove(uploaded / "Card");
    EXPECT_TRUE(upload());
    EXPECT_EQ(files::Read(uploaded / "Card/7.png"), picture);
    ExpectErrors("The server failed on /WebTexture/upload.php");
    if (!disk) GTEST_SKIP() << "not tried on a full disk: " << why;
}

TEST_F(DebugToolsTest, TheRunnerPassesArgumentsUnchangedReadsAllItsOutputAndCountsAFailedExit) {
    Start("");
    const std::string awkward = "/tmp/a folder/it's \"odd\";type=text,x.png";
    EXPECT_EQ(LinuxProcess::Start("printf", {"%s\n", awkward}), (std::vector<std::string>{awkward, ""}));
    // More than a pipe holds.
    EXPECT_EQ(LinuxProcess::Start("seq", {"1", "200000"}).size(), 200001u);
    EXPECT_TRUE(LinuxProcess::Start("false", {}).empty());
    EXPECT_TRUE(LinuxProcess::Start("no-such-program-here", {}).empty());
    std::vector<std::string> runs;
    for (const std::string& line :
         Split(FileUtils::Load(LinuxProcess::LogPath(LinuxProcess::kCheckLog), FileUtils::FileType::kNone).value_or(""),
               '\n')) {
        if (Contains(line, " Time: ")) runs.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"Success", "Success", "Failure", "Failure"}));
    EXPECT_THAT(FileUtils::Load(LinuxProcess::LogPath(LinuxProcess::kFailureLog), FileUtils::FileType::kNone),
                Optional(testing::HasSubstr("ended with code 1")));
    EXPECT_EQ(QuotedFormValue(awkward), R"("/tmp/a folder/it's \"odd\";type=text,x.png")");
}

}  // namespace
}  // namespace veltrune

namespace veltrune {
namespace {

TEST_F(DebugToolsTest, TheBattleSimulatorShowsFourIdleUnits) {
    InstallVeteran();
    Start("BattleImuratorScene");
    WaitUntil([] { return Find("SceneManager") != nullptr; }, "the simulator");
    const auto simulator = Find("SceneManager")->GetComponent<BattleSimulatorSceneManager>();
    WaitUntil([simulator] { return simulator && simulator->IsSetUp(); }, "the board");
    const auto idle = [] {
        return std::ranges::all_of(CharacterSimulator::kAvailableFieldList, [](int index) {
            const auto slot = Field::GetFieldControllerFromFieldIndex(index);
            return slot && slot->IsSummon() && !slot->GetFieldCharacter()->IsPreparation();
        });
    };
    WaitUntil(idle, "four idle units");
    EXPECT_EQ(PlayerData::GetPlayerData(PlayerCamp::kMy)->GetPlayerName(), "プレイヤーA");
    EXPECT_EQ(Field::GetFieldControllerFromFieldIndex(9)->GetPlayerCamp(), PlayerCamp::kEnemy);
    Frames(30);
    Snap("battle_simulator");
    // Without a battle's flow, touches do nothing.
    Tap("OptionButton");
    Tap("BattleLogButton");
    TapAt(PointOf(Field::GetFieldControllerFromFieldIndex(4)->GetFieldCharacter()->GetObject()));
    TapAt(PointOf(Field::GetFieldControllerFromFieldIndex(9)->GetFieldCharacter()->GetObject()));
    WaitIdle();
    EXPECT_TRUE(idle());
}

}  // namespace
}  // namespace veltrune

namespace veltrune {
namespace {

TEST_F(DebugToolsTest, TheViewersShowEveryTemplateAndParticle) {
    InstallVeteran();
    Start("TestWidgetScene");
    WaitScene("TestWidgetScene");
    const auto widgets = SceneBase::GetInstance().As<TestWidgetSceneManager>();
    const auto dropdown = Find("Dropdown")->GetComponent<DebugDropdown>();
    EXPECT_FLOAT_EQ(Find("Canvas")->GetComponent<CanvasScaler>()->ScaleFactor(), 1) << "laid out at its own size";
    Tap("Dropdown/Caption");
    Tap("Option1");
    WaitIdle();
    EXPECT_TRUE(widgets->Shown());
    Snap("widget_viewer");
    // A popup over the whole screen leaves the dropdown within reach.
    const auto& options = dropdown->Options();
    const auto popup = std::ranges::find_if(options, [](const std::string& name) { return name.ends_with("Popup"); });
    ASSERT_NE(popup, options.end());
    const std::string popupOption = "Option" + std::to_string(popup - options.begin());
    Tap("Dropdown/Caption");
    ScrollTo(popupOption);
    Tap(popupOption);
    WaitIdle();
    Snap("widget_viewer_popup");
    Tap("Dropdown/Caption");
    ScrollTo("Option1");
    Tap("Option1");
    EXPECT_EQ(dropdown->Value(), 1);
    for (int value = 2; value < std::ssize(dropdown->Options()); ++value) {
        dropdown->SetValue(value);
        Frames(2);
        EXPECT_TRUE(widgets->Shown()) << dropdown->Options()[value];
    }
    dropdown->SetValue(0);
    Frames(1);
    EXPECT_FALSE(widgets->Shown());

    Quit();
    Start("TestParticleScene");
    WaitScene("TestParticleScene");
    const auto particles = SceneBase::GetInstance().As<TestParticleSceneManager>();
    const auto list = Find("Dropdown")->GetComponent<DebugDropdown>();
    ASSERT_GT(list->Options().size(), 1u);
    Tap("Dropdown/Caption");
    Tap("Option1");
    WaitIdle();
    Snap("particle_viewer");
    for (int value = 1; value < std::ssize(list->Options()); ++value) {
        list->SetValue(value);
        Frames(2);
        EXPECT_TRUE(particles->Shown()) << list->Options()[value];
    }
    Tap("Canvas/Button");
    EXPECT_TRUE(particles->Shown());

    // What the check finds wrong in a template, each flaw spoiled into a sound one.
    const std::string name = ParticleManager::GetParticleList().front();
    const std::pair<std::function<void(ParticleBase&, ParticleSystem&)>, std::string> flaws[] = {
        {[](ParticleBase& particle, ParticleSystem&) { particle.SetEnabled(false); },
         "が非アクティブ状態でコミットされています。"},
        {[](ParticleBase&, ParticleSystem& system) { system.Materials().clear(); },
         "にマテリアルが設定されていない可能性があります"},
        {[](ParticleBase&, ParticleSystem& system) { system.Materials().front().mainTexture = nullptr; },
         "のテクスチャが剥がれている可能性があります"},
    };
    for (const auto& [spoil, message] : flaws) {
        const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name);
        ASSERT_TRUE(particle);
        const Ref<ParticleSystem> system = particle->GetObject().GetComponentInChildren<ParticleSystem>();
        ASSERT_TRUE(system && !system->Materials().empty());
        TestParticleSceneManager::CheckParticle(name, *particle);
        EXPECT_THAT(Log::TakeErrors(), testing::IsEmpty()) << "a sound template";
        spoil(*particle, *system);
        TestParticleSceneManager::CheckParticle(name, *particle);
        ExpectErrors(message);
        particle->GetObject().Destroy();
    }
}

TEST_F(DebugToolsTest, TheCardTestsPlayThePackClipAndWearTheNewBadge) {
    InstallVeteran();
    Start("TestTostrimScene");
    WaitScene("TestTostrimScene");
    const auto animator = Find("Cube")->GetComponent<PlayableAnimator>();
    Frames(30);
    const Vec3 place = Find("Cube")->Position();
    EXPECT_NEAR(place.x, 6.2f, 0.01f) << "the clip carries the card to its place";
    EXPECT_NEAR(place.z, 16.3f, 0.01f);
    const auto first = animator->Current();
    animator->Play("Pack1");
    EXPECT_EQ(animator->Current(), first) << "a second play does nothing";
    animator->CrossFade("Pack1");
    Frames(3);
    EXPECT_NE(Find("Cube")->Position(), place) << "the new clip takes over at once";
    EXPECT_NE(animator->Current(), first);
    EXPECT_EQ(animator->Previous(), first);
    Snap("tostrim");

    Quit();
    Start("TestWelkodaScene");
    WaitScene("TestWelkodaScene");
    const auto card = Object::FindComponentInScene<FBXAllyCardMotionController>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->GetObject().GetComponentInChildren<Anim2DNew>());
    Frames(30);
    Snap("welkoda");
    Quit();
    Start("tekitou");
    WaitScene("tekitou");
}

}  // namespace
}  // namespace veltrune
