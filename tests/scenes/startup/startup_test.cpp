#include <gmock/gmock.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "battle/model/battle_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/model/snapshot/staged_files.h"
#include "data/data_manager.h"
#include "data/option_data.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "engine/core/time.h"
#include "engine/crypto/crypto.h"
#include "engine/draw/text_mesh.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scenes.h"
#include "engine/storage/files.h"
#include "engine/storage/storage.h"
#include "engine/ui/html_view.h"
#include "net/asset_bundle_manager.h"
#include "net/file_utils.h"
#include "net/http_manager.h"
#include "net/user_agent.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/battle_driver.h"
#include "support/game_activity.h"
#include "support/journey_test.h"
#include "support/temp_folder.h"
#include "support/test_mount.h"
#include "support/tutorial_journey.h"

namespace veltrune {
namespace {

/// The record that a battle save is resumed by.
constexpr char kBattleRecord[] = "fVM7Yu75v35T9CwJyvQdNKXhjrCn2tnv.dat";

/// Another server, with keys of its own, as players share one.
class SharedServer {
public:
    SharedServer() : _server({.dataFolder = _folder.Path(), .contentFolder = Storage::ContentPath() + "/server"}) {}

    const ServerProfile& Profile() const { return _server.Profile(); }
    /// The player ids of its accounts, by commas.
    std::string Players() {
        return _server.With([](server::Context& context) {
            return context.db.Value<std::string>("SELECT group_concat(player_id) FROM accounts").value_or("");
        });
    }

private:
    TempFolder _folder;
    server::LocalServer _server;
};

class StartupTest : public JourneyTest {
protected:
    void TouchTitle() {
        WaitScene("TitleScene");
        Tap("TouchField");
    }

    /// Starts on this server, or on the game's own, where the folder's account goes home in one tap.
    void ComeBackOn(std::optional<ServerProfile> profile) {
        UseServer(std::move(profile));
        Start("TitleScene");
        TouchTitle();
        WaitScene("HomeScene");
    }

    /// From the name typed at the first start, through the tutorial, to home.
    void NameAndPlayOnToHome() {
        Tap("PlayerNameInputPopup/Popup/OKButton");
        Tap("PlayerNameCheckPopup/Popup/OKButton");
        TutorialJourney tutorial(*this);
        tutorial.GoOnToHomeGuide();
        tutorial.FollowHomeGuide();
        GoOnToHome();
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

    int64_t BattleRows(const std::string& condition) {
        return Server().With([&](server::Context& context) {
            return context.db.Value<int64_t>("SELECT COUNT(*) FROM versus_battle WHERE " + condition).value_or(0);
        });
    }

    /// Some text with these words is on the screen now.
    static bool IsDrawn(std::string_view words) {
        return std::ranges::any_of(Object::Roots(), [&](const Ref<Object>& root) {
            return std::ranges::any_of(DrawnParts(*root), [&](const Object* part) {
                const Ref<TextMesh> text = part->GetComponent<TextMesh>();
                return text && text->Text() == words;
            });
        });
    }

    static constexpr char kNotices[] = "/webview/info/index.php";
    static constexpr char kLoading[] = "通信中";
};

TEST_F(StartupTest, ANewPlayerIsNamedAndArrivesHomeAndNextTimeInOneTap) {
    Start();
    WaitScene("TitleScene");
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:----");
    TouchTitle();
    Fill("Popup/InputFrame", " ");
    Tap("PlayerNameInputPopup/Popup/OKButton");
    WaitIdle();
    // Asked again, it says why.
    EXPECT_THAT(Text("PlayerNameInputPopup/Popup/Label"), testing::StartsWith("名前が空のままです。"));
    Snap("empty-name");
    Fill("Popup/InputFrame", "[b]ミラ");
    Tap("PlayerNameInputPopup/Popup/OKButton");
    Tap("PlayerNameCheckPopup/Popup/CancelButton");
    NameAndPlayOnToHome();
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

TEST_F(StartupTest, AFolderThatPlayedOnItsOwnServerJoinsAnotherAsANewPlayerAndKeepsItsAccountAtHome) {
    const auto copies = [] {
        uint32_t total = 0;
        for (const auto& card : UserCard::Instance().GetValueToList()) total += card->_num;
        return total;
    };
    StartAsVeteran("TitleScene");
    TouchTitle();
    GoOnToHome();
    const std::string uuid = DataManager::Instance().GetUUID();
    const std::string playerId = DataManager::Instance().GetPlayerId();
    const uint32_t cards = copies();
    ASSERT_GT(cards, 0U);
    // The device's settings, chosen as the settings page does.
    OptionData::Instance().SetBGMVolume(0.2F);
    OptionData::Instance().SaveOption();

    SharedServer shared;
    UseServer(shared.Profile());
    Start("TitleScene");
    WaitScene("TitleScene");
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:----");
    TutorialJourney tutorial(*this);
    tutorial.EnterName("ミラ");
    tutorial.GoOnToHomeGuide();
    tutorial.FollowHomeGuide();
    GoOnToHome();
    const std::string sharedId = DataManager::Instance().GetPlayerId();
    EXPECT_EQ(shared.Players(), sharedId);
    EXPECT_NE(sharedId, playerId);
    EXPECT_NE(DataManager::Instance().GetUUID(), uuid);
    EXPECT_FLOAT_EQ(OptionData::Instance().GetBGMVolume(), 0.2F);

    ComeBackOn(std::nullopt);
    EXPECT_EQ(DataManager::Instance().GetUUID(), uuid);
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), playerId);
    EXPECT_EQ(copies(), cards);

    // And back on the shared one, in one tap.
    ComeBackOn(shared.Profile());
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), sharedId);
    EXPECT_EQ(shared.Players(), sharedId);
    // The client goes before the server that it talks to.
    Quit();
}

TEST_F(StartupTest, AnOldFolderOfASharedServerStartsAsANewPlayerAtHomeAndKeepsItsSharedAccount) {
    namespace fs = std::filesystem;
    SharedServer shared;
    UseServer(shared.Profile());
    Start("TitleScene");
    TouchTitle();
    Fill("Popup/InputFrame", "ミラ");
    NameAndPlayOnToHome();
    const std::string sharedId = DataManager::Instance().GetPlayerId();
    const fs::path apart = DataFolder();
    const fs::path folder = apart.parent_path().parent_path();
    UseServer(std::nullopt);

    // The folder as an older build left it: the shared account in the folder itself, which kept no accounts apart,
    // and the built-in server, started once there, a stranger to it.
    for (const fs::directory_entry& entry : fs::directory_iterator(apart)) {
        fs::rename(entry.path(), folder / entry.path().filename());
    }
    fs::remove_all(folder / "Servers");
    {
        const std::string content = Storage::ContentPath();
        const server::LocalServer own({.dataFolder = folder / "Server",
                                       .contentFolder = content + "/server",
                                       .keyFolder = content + "/../test-keys"});
    }

    Start("TitleScene");
    WaitScene("TitleScene");
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:----");
    TouchTitle();
    Fill("Popup/InputFrame", "ルカ");
    NameAndPlayOnToHome();
    const std::string ownId = DataManager::Instance().GetPlayerId();
    EXPECT_NE(ownId, sharedId);

    // The shared account waited for its server, which knows it in one tap.
    ComeBackOn(shared.Profile());
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), sharedId);
    EXPECT_EQ(shared.Players(), sharedId);

    ComeBackOn(std::nullopt);
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), ownId);
}

TEST_F(StartupTest, ANewPlayerWhoseAddressMadeManyAccountsIsToldToWaitAndMayComeBackLater) {
    Start();
    WaitScene("TitleScene");
    for (int account = 0; account < 10; ++account) {
        ASSERT_EQ(ApiPeer().Call("/user/regist_conf.php", Json::object()).code, ServerReturnCode::kSuccess);
    }
    TouchTitle();
    WaitText("新規登録が続いたため、\nしばらく登録できません。");
    ExpectErrors("failed with return code 4");
    WaitIdle();
    Snap("registrations_held");
    Tap("Popup/CloseButton");
    WaitIdle();
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:----");

    Server().AdvanceClock(60);
    TouchTitle();
    WaitObject("PlayerNameInputPopup");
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

// A login that failed on the title left the queue of calls failed, and the cache clear's screen then waited behind its
// curtain for ever.
TEST_F(StartupTest, ACacheClearAfterAFailedLoginClearsAndTheNextLoginGoesHome) {
    StartAsVeteran("TitleScene");
    Server().Inject("/user/regist_conf.php", server::Fault::Code(ServerReturnCode::kError));
    TouchTitle();
    Tap("Popup/CloseButton");
    ExpectErrors("regist_conf.php failed");
    OpenOption("CacheClearButton");
    Tap("Popup/ClearButton");
    CloseMessage("キャッシュクリアが完了");
    TouchTitle();
    GoOnToHome();
}

// A reply over the client's cap used to end every login in 「予期せぬエラー」, which named no cause.
TEST_F(StartupTest, AReplyTooLongToTakeIsToldAsTheServersAndTheRetryGoesOnOnceItIsMended) {
    StartAsVeteran("TitleScene");
    Server().Inject("/user/regist_conf.php", server::Fault::Raw(std::string((size_t{64} << 20) + 1, ' ')));
    TouchTitle();
    WaitText("大きすぎる");
    EXPECT_THAT(Text("Popup/Label"), testing::HasSubstr("サーバー"));
    Snap("reply-too-long");
    ExpectErrors("refused for its length");
    TapText("リトライ");
    GoOnToHome();
}

// With its folder deleted, the game used to show two minutes of purchases and battles as done, and then start as a new
// player.
TEST_F(StartupTest, ADataFolderDeletedWhileTheGameRunsIsToldBeforeTheNextCallAndWrittenBackForTheNextStart) {
    for (const bool isWrittenBack : {false, true}) {
        SCOPED_TRACE(isWrittenBack ? "written back" : "left as it is");
        GoHome();
        const std::string playerId = DataManager::Instance().GetPlayerId();
        Server().RecordRequests();
        std::filesystem::remove_all(DataFolder());
        Tap("Footer/Base/Book");
        WaitText("データフォルダが見つかりません");
        Frames(15);
        Snap("data-folder-gone");
        ExpectErrors("the data folder is gone");
        EXPECT_THAT(Server().Requests(), testing::IsEmpty()) << "nothing was sent";
        if (!isWrittenBack) {
            Tap("Popup/CloseButton");
            WaitUntil(Runtime::IsQuitting, "the game's end");
            // Its server's folder went with it.
            Quit();
            RestartServer();
            continue;
        }
        TapText("書き戻す");
        WaitText("書き戻しました");
        Frames(15);
        Snap("data-folder-written-back");
        Tap("Popup/CloseButton");
        WaitUntil(Runtime::IsQuitting, "the game's end");
        // The next start of the game and of its server, on what was written back.
        Quit();
        RestartServer();
        Start("TitleScene");
        TouchTitle();
        GoOnToHome();
        EXPECT_EQ(DataManager::Instance().GetPlayerId(), playerId);
    }
}

// The check watched the lock that the process had taken last, which was the built-in server's: with the server's folder
// apart from the player's, a deleted data folder went unseen and the calls went out as if nothing had been lost.
TEST_F(StartupTest, ADataFolderApartFromTheServersIsWatchedWhateverLockTheServerTakesOrLetsGo) {
    UseDevice("phone");
    GoHome();
    // The server lets its lock go and takes it again, the last one taken in the process.
    RestartServer();
    Server().RecordRequests();
    std::filesystem::remove_all(DataFolder());
    Tap("Footer/Base/Book");
    WaitText("データフォルダが見つかりません");
    ExpectErrors("the data folder is gone");
    EXPECT_THAT(Server().Requests(), testing::IsEmpty()) << "nothing was sent";
    Tap("Popup/CloseButton");
    WaitUntil(Runtime::IsQuitting, "the game's end");
}

// A message that leads to the title used to be ignored when it was closed while the screen that made the call was still
// opening, and the player was left in that screen without what the call was to bring.
TEST_F(StartupTest, AServerMessageLeadsToTheTitleThoughTheScreenThatAskedIsStillOpening) {
    StartAsVeteran("TitleScene");
    const struct {
        const char* where;
        std::vector<const char*> tapsAtHome;
    } kWays[] = {{"on the way to the decks", {"Footer/Base/Book", "DeckEditButton"}}, {"on the way home", {}}};
    for (const auto& [where, tapsAtHome] : kWays) {
        SCOPED_TRACE(where);
        TouchTitle();
        if (!tapsAtHome.empty()) {
            GoOnToHome();
            WaitIdle();
        }
        // What a server whose disk is full says of a call that it could not keep.
        Server().Inject("/access_check/conf.php",
                        server::Fault::Code(ServerReturnCode::kMainte, "保存できませんでした。"));
        for (const char* button : tapsAtHome) Tap(button);
        WaitUntil([] { return CanTap("Popup/CloseButton"); }, "the message");
        EXPECT_EQ(Text("Popup/Label"), "保存できませんでした。");
        ExpectErrors("failed with return code 4");
        ASSERT_TRUE(GameActivity::IsChangingScene()) << "the message is to be closed before the screen has opened";
        Tap("Popup/CloseButton");
        WaitScene("TitleScene");
    }
    TouchTitle();
    GoOnToHome();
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

TEST_F(StartupTest, ATransferHeldBackAfterARunOfWrongPasswordsSaysToWaitAndGoesThroughLater) {
    StartAsVeteran("TitleScene");
    const auto newVeteran = [this] {
        const server::Identity veteran =
            Server().With([](server::Context& server) { return server::CreateVeteran(server); });
        Server().Post("/user/pass_conf.php", {{"uuid", veteran.uuid}, {"password", "lantern42"}});
        return veteran;
    };
    // Someone at this machine tried the account's id with one password after another, or one password at account
    // after account.
    const struct {
        const char* name;
        int accounts;
        int guessesEach;
        const char* text;
    } kGuessers[] = {
        {"at the account", 0, 10,
         "パスワードを続けて間違えたため、\nしばらく引き継ぎできません。\n時間をおいてお試しください。"},
        {"at other accounts", 21, 1,
         "同じネットワークから続けて間違えたため、\nしばらく引き継ぎできません。\n時間をおいてお試しください。"},
    };
    for (const auto& [name, accounts, guessesEach, text] : kGuessers) {
        SCOPED_TRACE(name);
        const server::Identity other = newVeteran();
        std::vector<server::Identity> targets{other};
        if (accounts > 0) targets.clear();
        for (int account = 0; account < accounts; ++account) targets.push_back(newVeteran());
        for (const server::Identity& target : targets) {
            for (int guess = 0; guess < guessesEach; ++guess) {
                ApiPeer().Call("/transfer/check.php",
                               {{"player_id", target.playerId}, {"password", fmt::format("{:06}", guess)}});
            }
        }
        OpenOption("AccountButton");
        EnterAccount(other.playerId, "lantern42");
        WaitText(text);
        ExpectErrors("failed with return code 4");
        WaitIdle();
        Snap(accounts > 0 ? "transfer_held_for_network" : "transfer_held");
        Tap("Popup/CloseButton");
        WaitIdle();

        Server().AdvanceClock(15 * 60 + 1);
        OpenOption("AccountButton");
        EnterAccount(other.playerId, "lantern42");
        WaitText("プレイヤーID：" + other.playerId);
        Tap("TransferCheckPopup/Popup/CloseButton");
        Tap("AccountPopup/Popup/CloseButton");
        WaitIdle();
    }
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

TEST_F(StartupTest, TheTitlesSupportPageSaysWhereItIsAndOpensInTheGame) {
    StartAsVeteran("TitleScene");
    OpenOption("SupportButton");
    WaitUntil([] { return CanTap("Popup/AddButton"); }, "the page's address");
    EXPECT_THAT(Text("Popup/Label"), testing::EndsWith("/webview/other/index.php?kind=7"));
    Tap("Popup/AddButton");
    const Ref<HtmlView> page = WaitObject("WebViewObject")->GetComponent<HtmlView>();
    WaitUntil([&] { return page->PageText().find("お問い合わせ") != std::string::npos; }, "the support page");
    Snap("support");
    Tap("WebViewFooter/CloseButton");
    WaitGone("CommonWebView");
    EXPECT_TRUE(CanTap("TitleOptionPopup/Popup/SupportButton"));
}

// The notices' page says it is coming while it comes, and closing it leaves nothing of it on the title.
TEST_F(StartupTest, TheNoticesSayTheyAreComingAndLeaveNothingBehind) {
    StartAsVeteran("TitleScene");
    OpenOption("InfoButton");
    const Ref<HtmlView> page = WaitObject("WebViewObject")->GetComponent<HtmlView>();
    // The page is asked for once the browser has come up, and its answer is taken a frame later at the soonest.
    WaitObject("WebViewObject/Frame");
    ASSERT_TRUE(page->PageText().empty()) << "the page came too soon to be seen coming";
    EXPECT_TRUE(IsDrawn(kLoading)) << "an empty page with nothing on it";
    Snap("notices-coming");
    WaitUntil([&] { return page->PageText().find("ヴェルトルーン") != std::string::npos; }, "the notices");
    Frames(2);
    EXPECT_FALSE(IsDrawn(kLoading));
    Snap("notices");

    Tap("WebViewFooter/CloseButton");
    for (int frame = 0; Find("CommonWebView") && frame < 120; ++frame) {
        if (frame == 0) Snap("notices-closing");
        for (const Object* part : DrawnParts(*Find("CommonWebView")))
            EXPECT_EQ(part->Name(), "Mask") << "frame " << frame << ": " << part->Path();
        if (const Ref<Object> view = Find("WebViewObject")) EXPECT_THAT(DrawnParts(*view), testing::IsEmpty());
        Frames(1);
    }
    EXPECT_FALSE(Find("CommonWebView"));
    Snap("notices-closed");
    EXPECT_TRUE(CanTap("TitleOptionPopup/Popup/InfoButton"));
}

// The loading mark leaves 閉じる free, and goes however the wait ends: with a page that cannot be had, or with the
// browser closed while its page is still coming.
TEST_F(StartupTest, TheNoticesLoadingMarkGoesWhenThePageFailsOrTheBrowserClosesWhileItComes) {
    StartAsVeteran("TitleScene");
    Server().Inject(kNotices, server::Fault::Raw("", 500));
    OpenOption("InfoButton");
    const Ref<HtmlView> page = WaitObject("WebViewObject")->GetComponent<HtmlView>();
    WaitUntil([&] { return page->PageText().find("読み込めません") != std::string::npos; }, "the page's error");
    Frames(2);
    EXPECT_FALSE(IsDrawn(kLoading));
    Snap("notices-failed");

    // No answer this time, and frames that do not wait for one, as on a screen.
    Server().Inject(kNotices, server::Fault::Stall());
    SetScreenPace(true);
    Tap("WebViewFooter/ReloadButton");
    EXPECT_TRUE(IsDrawn(kLoading));
    Snap("notices-coming-again");
    const std::vector<Touchable> buttons = Buttons();
    const auto close = std::ranges::find_if(
        buttons, [](const Touchable& button) { return button.path.ends_with("WebViewFooter/CloseButton"); });
    ASSERT_NE(close, buttons.end()) << "閉じる cannot be touched while the page is coming";
    WaitUntil([] { return !GameActivity::IsRefusingTaps(); }, "taps");
    Press(close->point);
    Release();
    // Every frame from the start of the close on.
    WaitUntil([] { return !Find("WebViewFooter"); }, "the close");
    for (int frame = 0; Find("CommonWebView") && frame < 120; ++frame) {
        if (frame == 0) Snap("notices-closing-while-coming");
        EXPECT_FALSE(IsDrawn(kLoading)) << "frame " << frame;
        Frames(1);
    }
    EXPECT_FALSE(Find("CommonWebView"));
    EXPECT_FALSE(IsDrawn(kLoading));
    EXPECT_TRUE(CanTap("TitleOptionPopup/Popup/InfoButton"));
    SetScreenPace(false);
}

TEST_F(StartupTest, AManifestThatCannotBeWrittenIsToldAsLocalAndTheCacheClearMendsIt) {
    StartAsVeteran("TitleScene");
    const std::filesystem::path manifest = DataFolder() / "Sound/Manifest.json";
    std::filesystem::remove_all(manifest);
    std::filesystem::create_directories(manifest / "in the way");
    TouchTitle();
    Tap(kDownload);
    WaitText("書き込めないため");
    Frames(30);
    Snap("download-unwritable");
    Tap("Popup/CloseButton");
    OpenOption("CacheClearButton");
    Tap("Popup/ClearButton");
    CloseMessage("キャッシュクリアが完了");
    TouchTitle();
    GoOnToHome();
}

// A file of the right length used to be stored as good however it had been spoilt on its way, and was read as such
// ever after.
TEST_F(StartupTest, ADownloadSpoiltOnItsWayIsNotStoredAndTheRetryFetchesItWhole) {
    constexpr auto kData = FileUtils::FileType::kData;
    StartAsVeteran("TitleScene");
    TouchTitle();
    GoOnToHome();
    // One bundle goes missing again.
    Json manifest = AssetBundleManifest::GetLocalManifestJson();
    ASSERT_FALSE(manifest.empty());
    const std::string uuid = manifest.begin().key();
    manifest.erase(uuid);
    FileUtils::SaveFromJson(AssetBundleManifest::GetManifestPath(), manifest, kData);
    FileUtils::DeleteFile(AssetBundleManager::GetRevisionPath(), kData);
    const std::string stored = "AssetBundle/" + AssetBundleManager::GetPlatformPath() + uuid;
    FileUtils::DeleteFile(stored, kData);
    const std::string whole = files::Read(Storage::ContentPath() + "/server/bundles/" + uuid).value_or("");
    ASSERT_FALSE(whole.empty());
    std::string spoilt = whole;
    spoilt[spoilt.size() / 2] ^= 0x20;
    Server().Inject("/asset_bundle/download.php", server::Fault::Raw(spoilt));

    Start("TitleScene");
    TouchTitle();
    Tap(kDownload);
    WaitText("受信したデータが途中で壊れていたため、");
    Frames(30);
    Snap("download-spoilt");
    EXPECT_FALSE(FileUtils::IsFileExists(stored, kData));
    TapText("リトライ");
    GoOnToHome();
    EXPECT_EQ(FileUtils::LoadToBytes(stored, kData), whole);
}

// The download screen's tips were copied through the player's folder to be read, so a disk too full for a download
// also broke the screen that was to say so.
TEST_F(StartupTest, ADownloadOnAFullDiskShowsItsTipsAndSaysThatRoomIsShort) {
    constexpr auto kData = FileUtils::FileType::kData;
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    UseDevice("small");
    TestMount disk = TestMount::SmallDisk(DataFolder(), 64 << 20);
    StartAsVeteran("TitleScene");
    TouchTitle();
    GoOnToHome();
    // One bundle goes missing again.
    Json manifest = AssetBundleManifest::GetLocalManifestJson();
    ASSERT_FALSE(manifest.empty());
    manifest.erase(manifest.begin().key());
    FileUtils::SaveFromJson(AssetBundleManifest::GetManifestPath(), manifest, kData);
    FileUtils::DeleteFile(AssetBundleManager::GetRevisionPath(), kData);

    Start("TitleScene");
    TouchTitle();
    WaitObject(kDownload);
    disk.Fill();
    Tap(kDownload);
    WaitText("端末容量が不足しています。");
    EXPECT_FALSE(Text("Tips/Title1").empty());
    Frames(30);
    Snap("download-short-of-room");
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

// A battle whose save could not be read back used to be given up in silence, and the player did not know why the
// title did not offer it. Records that cannot be removed either are told of once, and the title goes on. A save cut
// short whose files could not be put in place was told of as broken, though nothing of it had been read.
TEST_F(StartupTest, ABattleWhoseSaveCannotBeReadIsToldAndGivenUp) {
    enum class Fault { kGarbled, kStuck, kUnplaceable };
    const struct {
        Fault fault;
        const char* device;
        const char* why;
        const char* told;
        const char* shot;
    } cases[] = {
        {Fault::kGarbled, "", "前回のバトルの途中経過が壊れていて", "壊れた記録は端末から消しました。",
         "battle-save-damaged"},
        {Fault::kStuck, "stuck", "前回のバトルの途中経過が壊れていて", "壊れた記録を端末から消せませんでした。",
         "battle-save-damaged-stays"},
        {Fault::kUnplaceable, "unplaceable", "最後まで書き戻せなかったため", "残った記録は端末から消しました。",
         "battle-save-unplaceable"},
    };
    for (const auto& [fault, device, why, told, shot] : cases) {
        SCOPED_TRACE(told);
        if (fault == Fault::kStuck && !TestMount::Unavailable().empty()) continue;
        UseDevice(device);
        BattleDriver battle(*this);
        BattleDriver::LogIn(*this);
        const std::filesystem::path folder = Storage::DataPath();
        const auto records = [&] {
            std::set<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_regular_file() && name.ends_with(".dat")) names.insert(name);
            }
            return names;
        };
        const std::set<std::string> before = records();
        battle.Start({});
        battle.Exchange();
        battle.WaitForMove();
        Quit();
        if (fault != Fault::kUnplaceable) {
            for (const std::string& name : records()) {
                if (!before.contains(name)) files::Write(folder / name, "not a save");
            }
        } else {
            // The records are whole, but the list of a save cut short names a file that is there and cannot be read.
            const std::string staged = std::string(kBattleRecord) + StagedFiles::kStagedSuffix;
            files::Write(folder / staged / "held", "not a save");
            files::Write(folder / StagedFiles::kCommitList,
                         fmt::format("{} {}\n", kBattleRecord, std::string(64, '0')));
        }
        // The battle's own record becomes a folder that holds what not even root may remove.
        std::optional<TestMount> stuck;
        if (fault == Fault::kStuck) {
            const std::filesystem::path record = folder / kBattleRecord;
            std::filesystem::remove(record);
            std::filesystem::create_directories(record / "in the way");
            files::Write(record / "in the way" / "kept", "not a save");
            stuck.emplace(TestMount::ReadOnly(record / "in the way"));
        }

        Start("TitleScene");
        TouchTitle();
        WaitText(why);
        EXPECT_THAT(Text("CommonPopup/Popup/Label"), testing::HasSubstr(told));
        Frames(30);
        Snap(shot);
        Tap("CommonPopup/Popup/CloseButton");
        // Told once: what stays is no battle to resume, and the way goes on.
        WaitObject(kDownload);
        EXPECT_FALSE(IsTextShown("前回のバトルの途中経過"));
        EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
        Quit();
    }
}

// A save that failed used to leave its mark behind, and with it the battle was gone at the next start; nor was the
// player told.
TEST_F(StartupTest, ABattleSaveOnAFullDiskIsToldOnceAndTheLastWholeSaveIsResumed) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    UseDevice("small");
    TestMount disk = TestMount::SmallDisk(DataFolder(), 64 << 20);
    BattleDriver battle(*this);
    BattleDriver::LogIn(*this);
    battle.Start({});
    battle.Exchange();
    battle.WaitForMove();

    disk.Fill();
    battle.EndTurn();
    WaitText("バトルの途中経過を保存できませんでした。");
    EXPECT_THAT(Text("CommonButtonPopup/Popup/Label"), testing::HasSubstr("前に保存できた"));
    Frames(30);
    Snap("battle-save-failed");
    Tap("CommonButtonPopup/Popup/CloseButton");
    // The opponent's turn cannot be saved either, and the player has been told already.
    battle.WaitForMove();
    EXPECT_EQ(Find("CommonButtonPopup"), nullptr);

    disk.Empty();
    Start("TitleScene");
    TouchTitle();
    WaitObject("BattleRestartCheckPopup");
    TapText("再開する");
    WaitScene("BattleScene");
    battle.WaitForMove();
}

// A battle that ended while its save could not be removed used to say nothing, and was offered at the next start.
TEST_F(StartupTest, AFinishedBattleWhoseSaveStaysIsToldAndGivenUpAtTheNextStart) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    BattleDriver battle(*this);
    BattleDriver::LogIn(*this);
    battle.Start({});
    battle.Exchange();
    battle.WaitForMove();
    {
        const TestMount folder = TestMount::ReadOnly(DataFolder());
        battle.Retire();
        WaitText("終わったバトルの記録を");
        Frames(30);
        Snap("finished-battle-save-stays");
        Tap("CommonButtonPopup/Popup/CloseButton");
        // Beneath it, the retirement's own save was refused too, and said so.
        WaitText("バトルの途中経過を保存できませんでした。");
        Tap("CommonButtonPopup/Popup/CloseButton");
        WaitGone("CommonButtonPopup");
        // The result used to offer the next battle, which could be kept no more than this one's end.
        battle.FinishResult();
        EXPECT_TRUE(CanTap("ReturnButton"));
        EXPECT_FALSE(CanTap("DeckButton")) << "another battle offered on a folder that keeps nothing";
        Frames(30);
        Snap("finished-battle-result");
    }
    Start("TitleScene");
    TouchTitle();
    WaitObject("BattleRestartCheckPopup");
    TapText("再開しない");
    WaitGone("BattleRestartCheckPopup");
    EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
}

// The first save writes what only it writes, so one that a full disk refused is owed until a later save has room.
// The disk fills once the battle's tables are kept, as it would for a player whose phone ran out of room just then.
TEST_F(StartupTest, ABattleWhoseFirstSaveAFullDiskRefusedIsResumedOnceThereIsRoom) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    UseDevice("small");
    TestMount disk = TestMount::SmallDisk(DataFolder(), 64 << 20);
    BattleDriver battle(*this);
    BattleDriver::LogIn(*this);
    bool isFull = false;
    Watch([&] {
        if (isFull || Scenes::CurrentName() != "BattleScene" || !HttpManager::Instance().IsWait()) return;
        // Laid out, and saved, as the state leaves its first value.
        if (!BattleManager::Instance().IsSceneState(BattleManager::SceneState::kNone)) return;
        disk.Fill();
        isFull = true;
    });
    battle.Start({});
    Watch(nullptr);
    ASSERT_TRUE(isFull);
    WaitText("バトルの途中経過を保存できませんでした。");
    EXPECT_THAT(Text("CommonButtonPopup/Popup/Label"), testing::HasSubstr("いま中断すると、このバトルは"));
    Frames(30);
    Snap("first-battle-save-failed");
    Tap("CommonButtonPopup/Popup/CloseButton");
    EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());

    disk.Empty();
    battle.Exchange();
    battle.WaitForMove();
    EXPECT_EQ(Find("CommonButtonPopup"), nullptr);
    Start("TitleScene");
    TouchTitle();
    WaitObject("BattleRestartCheckPopup");
    TapText("再開する");
    WaitScene("BattleScene");
    battle.WaitForMove();
}

// A list of a save's files that the folder would not let go of used to stay in force: at the next start it put in
// place what a later save, cut short by the end of the game, had written of the same files, and the battle resumed
// on a board that never was.
TEST_F(StartupTest, AListThatASaveLeftBehindPutsNothingOfALaterSaveInPlace) {
    using Files = std::map<std::string, std::string>;
    BattleDriver battle(*this);
    BattleDriver::LogIn(*this);
    const std::filesystem::path folder = Storage::DataPath();
    const auto saveFiles = [&] {
        Files files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.ends_with(".dat")) files[name] = files::Read(entry.path()).value();
        }
        return files;
    };
    battle.Start({});
    battle.Exchange();
    battle.WaitForMove();
    const Files whole = saveFiles();
    const int turn = BattleManager::Instance().GetTurnCnt();
    battle.EndTurn();
    battle.WaitForMove();
    const Files later = saveFiles();
    const int laterTurn = BattleManager::Instance().GetTurnCnt();
    std::vector<std::string> rewritten;
    for (const auto& [name, content] : later) {
        if (whole.contains(name) && whole.at(name) != content) rewritten.push_back(name);
    }
    ASSERT_GE(rewritten.size(), 3u);
    // The list as a save left it behind, the later save ended before its last file; or the list of a save that was
    // itself cut short once its first file was in place. A file of it that cannot be read was taken for one put in
    // place already, and the battle resumed on a board of two saves.
    struct Case {
        const char* name;
        bool isLeftBehind;
        bool isUnreadable = false;
    };
    for (const Case& c :
         {Case{"left behind", true}, Case{"cut short, a file unreadable", false, true}, Case{"cut short", false}}) {
        SCOPED_TRACE(c.name);
        Quit();
        std::filesystem::remove_all(folder / (rewritten[1] + StagedFiles::kStagedSuffix));
        const Files& listed = c.isLeftBehind ? whole : later;
        std::string list;
        for (const auto& [name, content] : whole) files::Write(folder / name, content);
        for (const auto& [name, content] : listed)
            list += fmt::format("{} {}\n", name, crypto::Hex(crypto::Sha256Of(content)));
        files::Write(folder / StagedFiles::kCommitList, list);
        for (size_t i = 0; i < rewritten.size(); ++i) {
            const std::string& name = rewritten[i];
            const std::string staged = name + StagedFiles::kStagedSuffix;
            if (c.isLeftBehind) {
                if (i + 1 != rewritten.size()) files::Write(folder / staged, later.at(name));
            } else if (i == 0) {
                files::Write(folder / name, later.at(name));
            } else if (i == 1 && c.isUnreadable) {
                files::Write(folder / staged / "held", later.at(name));
            } else {
                files::Write(folder / staged, later.at(name));
            }
        }

        Start("TitleScene");
        if (c.isUnreadable) {
            EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
            continue;
        }
        TouchTitle();
        WaitObject("BattleRestartCheckPopup");
        for (const std::string& name : rewritten) {
            const Files& expected = c.isLeftBehind ? whole : later;
            EXPECT_TRUE(files::Read(folder / name) == expected.at(name)) << name << " holds the wrong save's bytes";
            EXPECT_FALSE(std::filesystem::exists(folder / (name + StagedFiles::kStagedSuffix))) << name;
        }
    }
    TapText("再開する");
    WaitScene("BattleScene");
    battle.WaitForMove();
    EXPECT_EQ(BattleManager::Instance().GetTurnCnt(), laterTurn);
    EXPECT_NE(laterTurn, turn);
}

TEST_F(StartupTest, AnInterruptedOnlineBattleIsResumedVoidOrLostAsTheServerSays) {
    // Match a rival who has no client of its own, and leave once the battle has been saved.
    GoHome();
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus);
    WaitScene("HomeScene");
    Tap("CasualButton");
    WaitScene("CasualBattleScene");
    WaitIdle();
    Tap("DeckMainDeckSelectTableCell0");
    Tap("StartButton");
    WaitObject("MatchingPopup");
    WaitIdle();
    const server::Identity rival = Server().With([](server::Context& context) { return CreateVeteran(context); });
    WaitUntilInRealTime([this] { return BattleRows("state = 2") == 1; }, "the room to be searchable");
    Server().Post("/battle/matching.php", {{"uuid", rival.uuid},
                                           {"kind", static_cast<int>(BattleKind::kCasual)},
                                           {"deck_no", 1},
                                           {"version", QvrPlayerSettings::GetApplicationVersion()}});
    ASSERT_TRUE(SendMessage(*Object::FindInScene("SceneManager"), "MathingHostCallback", Json()));
    // The room sends the start back to this client, which then asks the server for the match.
    WaitUntilInRealTime([] { return Scenes::CurrentName() == "BattleScene" && !GameActivity::IsChangingScene(); },
                        "the battle to open");
    WaitScene("BattleScene");
    WaitUntil([] { return BattleSnapshotManager::Instance().IsExistsSnapshot(); }, "the battle to be saved");
    const uint32_t ownId = UserData::Instance().GetValue()->_ownId;
    const auto setBattle = [this](const std::string& change) {
        Server().With([&](server::Context& context) { return context.db.Run("UPDATE versus_battle SET " + change); });
    };

    // A battle the server no longer has: the back key leaves the question for the next tap.
    Start("TitleScene");
    setBattle("state = 4");
    TouchTitle();
    WaitObject("NogamePopup");
    WaitIdle();
    Snap("no game");
    Back();
    WaitGone("NogamePopup");
    EXPECT_TRUE(BattleSnapshotManager::Instance().IsExistsSnapshot());

    // Back in time: closing the offer keeps it, accepting it rejoins the room.
    setBattle("state = 3");
    Tap("TouchField");
    WaitObject("BattleRestartCheckPopup");
    EXPECT_THAT(Text("BattleRestartCheckPopup/Popup/Label"), testing::HasSubstr("※前回の対戦が終了するまで"));
    WaitIdle();
    Snap("online restart");
    Tap("BattleRestartCheckPopup/Popup/CloseButton");
    WaitGone("BattleRestartCheckPopup");
    Tap("TouchField");
    Tap("BattleRestartCheckPopup/Popup/OKButton");
    // The rejoin counts its waits in frames of real time.
    UiDriver([this] {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / Time::kFrameRate));
    }).WaitScene("BattleScene");

    // Away too long by the time the player decides: the defeat is settled, then the way home opens.
    Start("TitleScene");
    TouchTitle();
    WaitObject("BattleRestartCheckPopup");
    WaitIdle();
    for (const char* side : {"host", "guest"}) {
        setBattle(fmt::format("{0}_interrupt = 1 WHERE {0}_own_id = {1}", side, ownId));
    }
    Tap("BattleRestartCheckPopup/Popup/OKButton");
    WaitObject("BattleForcedDefeatPopup");
    WaitIdle();
    Snap("forced defeat");
    Tap("BattleForcedDefeatPopup/Popup/CloseButton");
    GoOnToHome();
    EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
    EXPECT_EQ(BattleRows(fmt::format("(host_own_id = {0} AND host_result = {1}) OR (guest_own_id = {0} AND "
                                     "guest_result = {1})",
                                     ownId, static_cast<int>(BattleResult::kLose))),
              1);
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

/// A player whose server has lost its data since the last game: the stored identity names nobody there.
class UnknownDeviceTest : public StartupTest {
protected:
    void SetUp() override {
        StartAsVeteran("TitleScene");
        TouchTitle();
        GoOnToHome();
        _lostPlayerId = DataManager::Instance().GetPlayerId();
        Quit();
        LoseServerData();
        Start("TitleScene");
    }

    /// A tap on the title asks, and leaving the question keeps the stored identity and makes no account.
    void ExpectAskedEachTap(int taps) {
        for (int tap = 0; tap < taps; ++tap) {
            TouchTitle();
            WaitText("見つかりませんでした");
            Snap("unknown-device");
            Tap("UnknownDevicePopup/Popup/CloseButton");
            WaitGone("UnknownDevicePopup");
        }
        ExpectErrors("regist_conf.php failed with return code 2");
        EXPECT_EQ(Accounts(), 0);
        EXPECT_EQ(DataManager::Instance().GetPlayerId(), _lostPlayerId);
    }

    int64_t Accounts() {
        return Server().With([](server::Context& context) {
            return context.db.Value<int64_t>("SELECT COUNT(*) FROM accounts").value_or(0);
        });
    }

    std::string _lostPlayerId;
};

TEST_F(UnknownDeviceTest, StartingAnewMakesOneAccountThatTheNextStartLogsInto) {
    ExpectAskedEachTap(2);
    TouchTitle();
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:" + _lostPlayerId);
    Tap("UnknownDevicePopup/Popup/NewButton");
    ExpectErrors("regist_conf.php failed with return code 2");
    Fill("Popup/InputFrame", "ミラ");
    // The account the server lost is no longer shown as the player's.
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:----");
    NameAndPlayOnToHome();
    const std::string playerId = DataManager::Instance().GetPlayerId();
    EXPECT_NE(playerId, _lostPlayerId);
    EXPECT_EQ(Accounts(), 1);

    Start("TitleScene");
    TouchTitle();
    GoOnToHome();
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), playerId);
    EXPECT_EQ(Accounts(), 1);
}

// Starting anew on a full disk used to throw halfway through forgetting the identity, and said nothing.
TEST_F(StartupTest, StartingAnewOnAFullDiskKeepsTheOldIdentityWholeAndAsksAgainAfterARetry) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    UseDevice("small");
    TestMount disk = TestMount::SmallDisk(DataFolder(), 64 << 20);
    StartAsVeteran("TitleScene");
    TouchTitle();
    GoOnToHome();
    const std::string lostPlayerId = DataManager::Instance().GetPlayerId();
    Quit();
    LoseServerData();
    Start("TitleScene");
    TouchTitle();
    WaitText("見つかりませんでした");
    ExpectErrors("regist_conf.php failed with return code 2");
    disk.Fill();
    Tap("UnknownDevicePopup/Popup/NewButton");
    WaitText("端末の空き容量が足りないため");
    Frames(30);
    Snap("forget-identity-full-disk");
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:" + lostPlayerId);
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), lostPlayerId);

    disk.Empty();
    TapText("リトライ");
    WaitText("見つかりませんでした");
    ExpectErrors("regist_conf.php failed with return code 2");
    Tap("UnknownDevicePopup/Popup/NewButton");
    WaitObject("PlayerNameInputPopup");
    EXPECT_EQ(Text("TitleSceneMainUI/ID"), "ID:----");
}

TEST_F(UnknownDeviceTest, AskedFromTheOptionsTheChoiceTakesTheirPlace) {
    OpenOption("AccountButton");
    WaitText("見つかりませんでした");
    WaitIdle();
    ExpectErrors("get_init_player_name.php failed with return code 2");
    EXPECT_EQ(Find("TitleOptionPopup"), nullptr);
    Snap("unknown-device-from-options");
    Tap("UnknownDevicePopup/Popup/NewButton");
    WaitObject("PlayerNameInputPopup");
    WaitIdle();
    Snap("name-after-options");
    EXPECT_EQ(Find("TitleOptionPopup"), nullptr);
    EXPECT_EQ(Accounts(), 1);
}

TEST_F(UnknownDeviceTest, ATransferTakesAnAccountOfTheNewServerHome) {
    ExpectAskedEachTap(1);
    const server::Identity moved = Server().With([](server::Context& context) { return CreateVeteran(context); });
    // A transfer given up asks again at the next tap.
    TouchTitle();
    Tap("UnknownDevicePopup/Popup/TransferButton");
    Tap("TransferPopup/Popup/CloseButton");
    WaitGone("TransferPopup");
    TouchTitle();
    Tap("UnknownDevicePopup/Popup/TransferButton");
    ExpectErrors("regist_conf.php failed with return code 2");
    EnterAccount(moved.playerId, moved.password);
    WaitText("プレイヤーID：" + moved.playerId);
    Tap("TransferCheckPopup/Popup/TransferButton");
    Tap("TransferEndPopup/Popup/CloseButton");
    WaitScene("LogoScene");
    TouchTitle();
    GoOnToHome();
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), moved.playerId);
    EXPECT_EQ(Accounts(), 1);
}

}  // namespace
}  // namespace veltrune
