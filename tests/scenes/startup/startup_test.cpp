#include <filesystem>

#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "engine/scene/scenes.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "support/battle_driver.h"
#include "support/journey_test.h"
#include "support/tutorial_journey.h"

namespace veltrune {
namespace {

class StartupTest : public JourneyTest {
protected:
    void TouchTitle() {
        WaitScene("TitleScene");
        Tap("TouchField");
    }

    /// Accepts each download that is offered on the way.
    void GoOnToHome() {
        while (true) {
            WaitUntil([] { return Scenes::CurrentName() == "HomeScene" || CanTap(kDownload); }, "home or a download");
            if (Scenes::CurrentName() == "HomeScene") return;
            Tap(kDownload);
            WaitGone("ConfirmDownloadPopup");
        }
    }

    void OpenOption(const std::string& button) {
        WaitScene("TitleScene");
        Tap("OptionButton");
        Tap("TitleOptionPopup/Popup/" + button);
    }

    void EnterAccount(const std::string& playerId, const std::string& password) {
        Fill("Popup/InputPlayerID", playerId);
        Fill("Popup/InputPassword", password);
        Tap("Popup/TransferButton");
    }

    void CloseMessage(std::string_view words) {
        WaitText(words);
        Tap("CommonPopup/Popup/CloseButton");
    }

    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";
};

TEST_F(StartupTest, ANewPlayerIsNamedAndArrivesHomeAndNextTimeInOneTap) {
    Start();
    WaitScene("TitleScene");
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:----");
    TouchTitle();
    Fill("Popup/InputFrame", " ");
    Tap("PlayerNameInputPopup/Popup/OKButton");
    WaitIdle();
    Fill("Popup/InputFrame", "[b]ミラ");
    Tap("PlayerNameInputPopup/Popup/OKButton");
    Tap("PlayerNameCheckPopup/Popup/CancelButton");
    Tap("PlayerNameInputPopup/Popup/OKButton");
    Tap("PlayerNameCheckPopup/Popup/OKButton");
    TutorialJourney tutorial(*this);
    tutorial.GoOnToHomeGuide();
    tutorial.FollowHomeGuide();
    GoOnToHome();
    EXPECT_EQ(UserData::Instance().GetValue()->_name, "bミラ");
    EXPECT_TRUE(TutorialManager::Instance().IsAllCleard());
    for (const char* bonus : {"CampaignLoginBonusPopup", "LoginBonusPopup"}) {
        WaitObject(bonus);
        Tap("ClosePanel/CloseButton");
        WaitGone(bonus);
    }
    Tap("StartupPopup/Popup/CloseButton");
    WaitUntil([] { return CanTap("SingleButton"); }, "the home screen, with nothing over it");

    Start("TitleScene");
    TouchTitle();
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:" + DataManager::Instance().GetPlayerId());
    WaitScene("HomeScene");
}

TEST_F(StartupTest, TheTitleStaysUsableAfterAServerErrorAndADownloadIsRetried) {
    StartAsVeteran("TitleScene");
    Server().Inject("/tutorial/check_progress.php", server::Fault::Code(ServerReturnCode::kLogin));
    TouchTitle();
    Tap("Popup/CloseButton");
    ExpectErrors("check_progress.php failed");
    Tap("TouchField");
    Tap(kDownload);
    WaitUntil([] { return Find("DownloadSceneUI") != nullptr; }, "the download");
    Server().Halt();
    WaitText("再接続しますか？");
    Server().Resume();
    TapText("リトライ");
    WaitScene("HomeScene");
}

TEST_F(StartupTest, AnAccountMovesToAnotherDeviceWithItsNewPassword) {
    StartAsVeteran("TitleScene");
    const std::string playerId = DataManager::Instance().GetPlayerId();
    OpenOption("AccountButton");
    Tap("Password/ChangeButton");
    Fill("Popup/InputFrame", "short");
    Tap("PasswordInputPopup/Popup/ChangeButton");
    CloseMessage("6文字以上、12文字以内の\n");
    Fill("Popup/InputFrame", "lantern42");
    Tap("PasswordInputPopup/Popup/ChangeButton");
    CloseMessage("変更が完了");
    WaitText("lantern42");

    UseDevice("second");
    StartAsVeteran("TitleScene");
    const std::string replacedId = DataManager::Instance().GetPlayerId();
    OpenOption("AccountButton");
    EnterAccount(playerId, "wrong123");
    CloseMessage("間違いがあります");
    EnterAccount(playerId, "lantern42");
    WaitText("プレイヤーID：" + playerId);
    Tap("TransferCheckPopup/Popup/TransferButton");
    WaitText("プレイヤーID：" + replacedId);
    Tap("TransferLastCheckPopup/Popup/TransferButton");
    Tap("TransferEndPopup/Popup/CloseButton");
    WaitScene("LogoScene");
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), playerId);
}

TEST_F(StartupTest, ClearingTheCacheKeepsTheAccountAndWhatALinkPointsAt) {
    StartAsVeteran("TitleScene");
    TouchTitle();
    GoOnToHome();
    const std::string uuid = DataManager::Instance().GetUUID();
    std::filesystem::create_directories(DataFolder() / "Outside/Kept");
    std::filesystem::create_directory_symlink(DataFolder() / "Outside", DataFolder() / "Sound/Link");

    Start("TitleScene");
    OpenOption("CacheClearButton");
    Tap("Popup/ClearButton");
    CloseMessage("キャッシュクリアが完了");
    TouchTitle();
    WaitObject(kDownload);
    EXPECT_EQ(DataManager::Instance().GetUUID(), uuid);
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "Outside/Kept"));
}

TEST_F(StartupTest, AnInterruptedBattleIsOfferedUntilItIsGivenUp) {
    BattleDriver battle(*this);
    BattleDriver::LogIn(*this);
    battle.Start({});
    battle.Exchange();
    battle.WaitForMove();

    Start("TitleScene");
    TouchTitle();
    WaitObject("BattleRestartCheckPopup");
    WaitIdle();
    Back();
    Tap("TouchField");
    TapText("再開する");
    WaitScene("BattleScene");
    battle.WaitForMove();

    Start("TitleScene");
    TouchTitle();
    TapText("再開しない");
    WaitObject(kDownload);
    EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
}

TEST_F(StartupTest, EachHelpPictureOpensByItselfOnlyOnce) {
    for (const bool isFirstRun : {true, false}) {
        Start("TitleScene");
        WaitScene("TitleScene");
        for (int help = 0; help <= static_cast<int>(TutorialDescription::kShopLeaderSkin); ++help) {
            TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription{help});
            ASSERT_EQ(Find("TutorialDescriptionPopup") != nullptr, isFirstRun);
            if (isFirstRun) Tap("TutorialDescriptionPopup/Popup/CloseButton");
            WaitGone("TutorialDescriptionPopup");
        }
    }
}

}  // namespace
}  // namespace veltrune
