/*
 * Runs the title screen, from the tap that starts the game to the home scene. RegistConfRequest
 * checks that the account can be stored, then sends the login requests one after another;
 * CheckToStartGame follows and picks the next stop: name entry, tutorial, interrupted battle,
 * download or home. Each popup on the way either leads back into one of these two routines, which
 * judge everything afresh, or leaves the player on the title. Requests report failure through
 * HttpManager's shared error state, so each wait is followed by a check of it.
 */
#include "scenes/startup/title_scene_manager.h"

#include "battle/events/field_event_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "data/data_manager.h"
#include "data/data_table_cache.h"
#include "data/user/user_data.h"
#include "engine/storage/preferences.h"
#include "engine/storage/storage.h"
#include "engine/storage/storage_errors.h"
#include "framework/framework.h"
#include "framework/game_hooks.h"
#include "framework/widget/now_loading.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "net/asset_bundle_manager.h"
#include "net/common_define.h"
#include "net/http_manager.h"
#include "net/notification.h"
#include "net/storage_failure.h"
#include "online/presence/socket_io_service.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/startup/download_scene_manager.h"
#include "scenes/startup/interrupted_battle_popups.h"
#include "scenes/startup/player_name_popups.h"
#include "scenes/startup/quit_confirm.h"
#include "scenes/startup/title_ui.h"
#include "scenes/startup/transfer_popups.h"
#include "scenes/startup/unknown_device_popup.h"
#include "scenes/story/scenario/scenario_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

// Kept apart from the scene object, so that the static accessors work without an instance. It
// starts out disabled.
struct TitleBackKey : Singleton<TitleBackKey> {
    bool _backKeyEnable = false;
};

bool HaveRequestsFailed() { return HttpManager::Instance().IsError(); }

void RequestManifests(const std::shared_ptr<FileDownloader>& downloader) {
    SoundManager::MakeDownloadList(downloader);
    ScenarioManager::MakeDownloadList(downloader);
}

/// Whether the reply offers any.
bool QueueBundles(const Json& reply, FileDownloader& downloader) {
    // With nothing to download the list is not read at all, and the caller learns not to record a
    // revision.
    if (NumberAt<int>(reply, "is_download") <= 0) return false;
    AssetBundleManager::MakeDownloadList(reply.at("list"), downloader);
    return true;
}

/// False when its save stays on the device.
bool ForgetInterruptedBattle() {
    // The snapshot is deleted before its manager is dropped, since the manager does the deleting
    // and its answer is what the caller may have to tell.
    const bool isGone = BattleSnapshotManager::Instance().DeleteSnapshot();
    BattleSnapshotManager::DelInstance();
    FieldEventManager::Instance().SetEventAvailable(false);
    return isGone;
}

/// Why the battle cannot be resumed, and whether its records are gone.
std::string LostBattleText(bool isDamaged, bool isGone) {
    // Cause and outcome vary separately, which makes four texts. A save that is both damaged and
    // not written back counts as damaged, because TellLostBattle is given IsDamaged alone.
    const char* const why = isDamaged ? "前回のバトルの途中経過が壊れていて\n読み込めなかったため、"
                                      : "前回のバトルの途中経過を\n最後まで書き戻せなかったため、";
    const char* const records = isDamaged ? "壊れた記録" : "残った記録";
    return fmt::format("{}\nバトルを再開できません。\n\n{}", why,
                       isGone ? fmt::format("{}は端末から消しました。", records)
                              : fmt::format("{}を端末から消せませんでした。\nデータフォルダの書き込み権限を\n"
                                            "確かめてください。",
                                            records));
}

/// The server's word holds over what the device has stored.
void CopyIdentity() {
    DataManager& stored = DataManager::Instance();
    const auto user = UserData::Instance().GetValue();
    const auto transfer = UserTransfer::Instance().GetValue();
    // Each value is updated only where it differs, so an identity that already matches causes no
    // update.
    if (user->_playerId != stored.GetPlayerId()) stored.UpdatePlayerId(user->_playerId);
    if (user->_supportId != stored.GetSupportId()) stored.UpdateSupportId(user->_supportId);
    if (transfer->_pass != stored.GetPassword()) stored.UpdatePassword(transfer->_pass);
}

/// The files that an account cannot do without; a game that could not keep them would lose the player on the next
/// start, or register again at every tap.
std::optional<Storage::UnwritableFile> FindUnwritableAccountFile() {
    return Storage::FindUnwritable({"DeviceId", "Preferences.json", "Protected.json",
                                    std::string_view(DataTableCache::kUpdateTimeListFilePath).substr(1)});
}

void TellRefusedFile(const std::string& file) {
    OpenMessagePopup(
        fmt::format("データを保存できません。\n\n{}に書き込めないため\nゲームを始められません。\n\n"
                    "データフォルダの書き込み権限と\n空き容量を確かめてから、\nもう一度タップしてください。",
                    file));
}

/// Every call after the login carries the installation's id, which is made and kept at its first use.
std::error_code KeepDeviceId() {
    // Turns the exception into a code for RegistConfRequest to test before any request goes out;
    // an empty code means that the id is there.
    try {
        Storage::DeviceId();
        return {};
    } catch (const std::system_error& error) {
        return error.code();
    }
}

constexpr char kLostAccountText[] =
    "保存されていたアカウント情報を\n読み込めませんでした。\n\n以前のアカウントは「オプション」の\n"
    "「アカウント・引き継ぎ」から\nプレイヤーIDとパスワードで\n引き継げます。";

std::string KeptAccountText(const KeptAccount& kept) {
    // An account without a name is shown by its player ID alone, so that the text has no empty
    // quotation marks.
    const std::string who = kept.name.empty() ? fmt::format("（プレイヤーID：{}）", kept.playerId)
                                              : fmt::format("「{}」\n（プレイヤーID：{}）", kept.name, kept.playerId);
    return "保存されていたアカウント情報を\n読み込めませんでした。\n\nこの端末で遊んでいたアカウント\n" + who +
           "\nが内蔵サーバーに残っています。\n\n取り戻しますか？";
}

constexpr char kTakenBackText[] =
    "アカウントを取り戻しました。\n\n引き継ぎ用のパスワードは新しくなりました。\n「オプション」の"
    "「アカウント・引き継ぎ」で\n確かめられます。";
constexpr char kNotTakenBackText[] =
    "アカウントを取り戻せませんでした。\n\nほかの端末に引き継がれたか、\n内蔵サーバーが応じませんでした。";

}  // namespace

// True after a failure as well, so that a wait ends either way; whoever waits has to ask
// HaveRequestsFailed which of the two it was.
bool AreRequestsSettled() { return HttpManager::Instance().IsWait() || HaveRequestsFailed(); }

// Null while the current scene is another one, since the cast then fails.
Ref<TitleSceneManager> TitleSceneManager::Current() { return dynamic_cast<TitleSceneManager*>(GetInstance().Get()); }

void TitleSceneManager::SetBackKeyEnable(bool enable) { TitleBackKey::Instance()._backKeyEnable = enable; }

bool TitleSceneManager::GetBackKeyEnable() { return TitleBackKey::Instance()._backKeyEnable; }

// Queues the manifests at once and the bundles when the reply comes. The handler holds its own
// share of the downloader, so the caller may let go of it before then. NeedsDownload is worth
// asking only after the requests have settled.
void TitleSceneManager::GetDownloadListRoutine(const std::shared_ptr<FileDownloader>& downloader) {
    RequestManifests(downloader);
    const Json param{{"asset_bundle_revision", AssetBundleManager::Instance().GetAcquiredRevision()},
                     {"asset_os_type", CommonDefine::kAssetBundleType}};
    HttpManager::Instance().Post("/resource/check_download.php", param, [downloader](const Json& reply) {
        // The released revision is noted only along with a list of bundles; a reply that offers
        // none leaves the stored one as it was.
        if (QueueBundles(reply, *downloader)) {
            AssetBundleManager::Instance().SetRelesedRevision(NumberAt<uint32_t>(reply, "relesed_revision"));
        }
        return true;
    });
}

// Unlike the full check, this sends no acquired revision and records none from the reply, so a
// tutorial download leaves the revision bookkeeping alone.
void TitleSceneManager::GetTutorialDownloadListRoutine(const std::shared_ptr<FileDownloader>& downloader) {
    RequestManifests(downloader);
    const Json param{{"asset_os_type", CommonDefine::kAssetBundleType}};
    HttpManager::Instance().Post("/resource/check_download_tutorial.php", param, [downloader](const Json& reply) {
        QueueBundles(reply, *downloader);
        return true;
    });
}

void TitleSceneManager::SceneInitRequest() {
    // HaveRequestsFailed asks the current instance, so a failure left by an earlier scene must not
    // stay behind in it.
    HttpManager::DelInstance();
    Notification::Instance().RegisterForNotifications();
    // The realtime client outlives scenes, and the new manager would not know of it.
    VersusManager::Instance().DestroyClient();
    // The next login connects it again.
    SocketIoServiceLocator::DestoryService();
    VersusManager::DelInstance();
    FieldEventManager::DelInstance();
}

void TitleSceneManager::CreateSceneLayout() {
    _uiManager = WidgetManager::CreateTemplate<TitleSceneMainUIManager>("UI/Scenes/TitleScene/TitleSceneMainUI");
    _uiManager->SetNextSceneCallback(Bind([this] { StartRoutine(RegistConfRequest()); }));
    // The options open only until a start has passed its storage checks, which is when
    // `_isStarted` is set; later they would open over the running login.
    _uiManager->SetOptionCallback(Bind([this] {
        if (!_isStarted) TitleOptionPopup::Create()->Open();
    }));
    const auto logo = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DTitle>();
    logo->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    logo->Play(Anim2DBase::kAnimationNoLoop);
    // Kept because the logo is created under the UI root, so OnDestroy has to remove it by hand.
    _titleAnimation = logo->GetObject();
}

void TitleSceneManager::OnDestroy() {
    if (_titleAnimation) _titleAnimation->Destroy();
    GameUtils::AllUnload();
}

// The quit question appears only while the back key is enabled. During the login requests it is
// disabled, and the key goes to CreateSystemWindow instead.
void TitleSceneManager::SceneAndroidBackKey() {
    if (!GetBackKeyEnable()) return CreateSystemWindow();
    QuitConfirmPopupBuilder::Build()->Open();
}

// Shows the loading sign until the requests settle. It returns normally after a failure too, so
// callers check HaveRequestsFailed before going on.
Routine TitleSceneManager::AwaitRequests() {
    const auto loading = NowLoading::Show();
    co_await Until(AreRequestsSettled);
    // A failure on the title has removed it already.
    if (loading) loading->DestroySceneObject();
}

// Starts the game from the tap, and again from every retry. The storage checks come first, before
// anything is sent, because an account registered on the server but not kept here would be lost.
// Each check that fails ends the routine with a popup and leaves `_isStarted` unset, so a further
// tap begins again with the first check.
Routine TitleSceneManager::RegistConfRequest() {
    if (const auto file = FindUnwritableAccountFile()) co_return TellUnwritable(*file);
    if (const std::error_code error = KeepDeviceId()) co_return OfferRetryAfter(StorageFailureText(error, false));
    // A new account would hide the old one for good, so the player chooses.
    if (DataManager::Instance().IsNewBie() && ProtectedStorage::IsLost()) co_return AskAboutLostAccount();
    SetBackKeyEnable(false);
    _isStarted = true;
    const Action steps[] = {[] { DataManager::Instance().RegistConfRequest(); },
                            [] { Notification::Instance().SetDeviceToken(); }, SetAccessData};
    // Strictly one after another: if the device token fails, for instance, the access data is
    // never sent, and the back key is given back so that the player can leave.
    for (const Action& step : steps) {
        step();
        co_await AwaitRequests();
        if (HaveRequestsFailed()) co_return SetBackKeyEnable(true);
    }
    co_await CheckToStartGame();
}

// Tells two cases apart. Running out of descriptors says nothing about the named file, so it gets
// a retry button; any other error names the file and asks for another tap.
void TitleSceneManager::TellUnwritable(const Storage::UnwritableFile& file) {
    // The folder may be whole: no file at all could be opened.
    if (files::IsOutOfDescriptors(file.error)) return OfferRetryAfter(StorageFailureText(file.error, false));
    TellRefusedFile(file.name);
}

void TitleSceneManager::OfferRetryAfter(const std::string& text) {
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(text, "リトライ");
    // The button only swaps the close callback and closes, so the retry starts once the popup is
    // gone and cannot open another over it. Closing the popup by itself starts nothing.
    popup->SetPopupButtonCallback([popup, retry = Bind([this] { StartRoutine(RegistConfRequest()); })] {
        popup->SetCloseEndCallback(retry);
        popup->Close();
    });
    popup->Open();
}

void TitleSceneManager::AskAboutLostAccount() {
    if (const std::optional<KeptAccount> kept = Hooks().findKeptAccount()) return OfferKeptAccount(*kept);
    AskToStartAnew();
}

void TitleSceneManager::OfferKeptAccount(const KeptAccount& kept) {
    SetBackKeyEnable(true);
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(KeptAccountText(kept), "取り戻す");
    // Declined, the choice is the one that a device without such an account has.
    popup->SetCloseEndCallback(Bind(&TitleSceneManager::AskToStartAnew));
    popup->SetPopupButtonCallback([popup, takeBack = Bind(&TitleSceneManager::TakeBackKeptAccount)] {
        popup->SetCloseEndCallback(takeBack);
        popup->Close();
    });
    popup->Open();
}

void TitleSceneManager::TakeBackKeptAccount() {
    const Json identity = Hooks().takeBackKeptAccount();
    // Null means that no account came back. The loss stays on record, and the player goes on to
    // the choice of a new account.
    if (identity.is_null()) {
        OpenMessagePopup(kNotTakenBackText, Bind(&TitleSceneManager::AskToStartAnew));
        return;
    }
    try {
        DataManager::Instance().UpdateIdentity(identity);
    } catch (const std::system_error& error) {
        // The server gives it back again at the next try: the installation is still the account's last.
        Log::Warning("The account taken back cannot be kept: {}", error.what());
        return OfferRetryAfter(StorageFailureText(error.code(), false));
    }
    // Only after the identity has been stored. Forgetting the loss earlier would let a failed save
    // pass for a plain new player, and the next tap would register a new account without asking.
    ProtectedStorage::ForgetLoss();
    if (_uiManager) _uiManager->ShowPlayerId();
    OpenMessagePopup(kTakenBackText, Bind([this] { StartRoutine(RegistConfRequest()); }));
}

// Forgets the loss only when the button is pressed, so that RegistConfRequest then gets past its
// question and registers. Closing the popup keeps the loss on record, and the next tap asks again.
void TitleSceneManager::AskToStartAnew() {
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(kLostAccountText, "新しく始める");
    popup->SetPopupButtonCallback([popup, startAnew = Bind([this] {
                                              ProtectedStorage::ForgetLoss();
                                              StartRoutine(RegistConfRequest());
                                          })] {
        popup->SetCloseEndCallback(startAnew);
        popup->Close();
    });
    popup->Open();
}

// Lets the player choose between a new account and a transfer when the server does not know this
// device. Nothing stored is dropped until the player has chosen.
void TitleSceneManager::AskAboutUnknownDevice() {
    DataManager::Instance().MarkUnknownToServer();
    SetBackKeyEnable(true);
    const Action startAnew = Bind([this] {
        // Tested before the old identity is forgotten: if the new account could not be kept, the
        // player would end up with neither.
        if (const auto file = FindUnwritableAccountFile()) return TellUnwritable(*file);
        try {
            DataManager::Instance().ForgetIdentity();
        } catch (const std::system_error& error) {
            // The old identity stays whole, so a retry asks once more what to do with it.
            Log::Warning("The identity cannot be forgotten: {}", error.what());
            return OfferRetryAfter(StorageFailureText(error.code(), false));
        }
        // The interrupted battle belonged to the identity just forgotten, so it must not be
        // offered to the new account.
        ForgetInterruptedBattle();
        if (_uiManager) _uiManager->ShowPlayerId();
        StartRoutine(RegistConfRequest());
    });
    // The stored identity stays until the transfer replaces it, so that giving up asks again.
    const Action ask = [startAnew] { UnknownDevicePopup::Create(startAnew, [] { TransferPopup::Create(); })->Open(); };
    // Asked from the options, the choice stands where the account screen would: the options close first, so that
    // neither a new player's name entry nor the transfer opens over them.
    const Ref<TitleOptionPopup> options = Object::FindComponentInScene<TitleOptionPopup>();
    if (!options || !options->IsOpen()) return ask();
    options->SetCloseEndCallback(ask);
    options->Close();
}

// The last of the login steps. It has no reply handler, so its outcome shows only in
// HaveRequestsFailed.
void TitleSceneManager::SetAccessData() { HttpManager::Instance().Post("/base/set_access_data.php"); }

// Finds the next stop after the login, and is started again whenever a popup has settled one of
// its questions. The first case that applies wins: a player without a name is asked for it even if
// a tutorial or a saved battle is waiting too. Home is reached only when none applies.
Routine TitleSceneManager::CheckToStartGame() {
    TutorialManager& tutorial = TutorialManager::Instance();
    tutorial.CheckProgressRequest(nullptr);
    co_await AwaitRequests();
    if (HaveRequestsFailed()) co_return SetBackKeyEnable(true);
    if (tutorial.IsNameInput()) co_return CreatePlayerNameInputPopup();
    if (tutorial.IsExistsNextTutorial()) co_return tutorial.GotoTutorialScene(false, TutorialProgress::kBattleFirst);
    if (BattleSnapshotManager::Instance().IsExistsSnapshot()) co_return AskAboutInterruptedBattle();
    // Once for each visit of the title: a save that cannot be removed would otherwise be told of for ever.
    const BattleSnapshotManager& snapshot = BattleSnapshotManager::Instance();
    // The exchange stands last, so the flag is set only when there is a loss to tell. On the first
    // pass it yields false and the message opens; on the pass that follows the message it yields
    // true, and the start goes on.
    if ((snapshot.IsDamaged() || snapshot.IsUnrecovered()) && !std::exchange(_isLostBattleTold, true)) {
        co_return TellLostBattle(snapshot.IsDamaged());
    }

    // No battle can be resumed from here on, so any remains are cleared and field events are
    // switched off. Whether the deletion worked does not matter to this path.
    ForgetInterruptedBattle();
    const auto downloader = std::make_shared<FileDownloader>();
    GetDownloadListRoutine(downloader);
    co_await AwaitRequests();
    if (HaveRequestsFailed()) co_return SetBackKeyEnable(true);
    // The answer is final only now, as the bundles were queued by the reply. With anything to
    // fetch, the popup takes over and this routine ends without going home.
    if (downloader->NeedsDownload()) {
        SetBackKeyEnable(true);
        co_return ConfirmDownloadPopup::Create(downloader, nullptr)->Open();
    }
    CopyIdentity();
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
}

void TitleSceneManager::TellLostBattle(bool isDamaged) {
    SetBackKeyEnable(true);
    // The records are deleted while the arguments are evaluated, so the text can say whether that
    // worked. This also drops the snapshot manager, which is why `isDamaged` is handed in as a
    // value instead of being asked for here.
    OpenMessagePopup(LostBattleText(isDamaged, ForgetInterruptedBattle()),
                     Bind([this] { StartRoutine(CheckToStartGame()); }));
}

void TitleSceneManager::AskAboutInterruptedBattle() {
    // Giving up the battle deletes its records and runs the checks again, which then find no
    // snapshot and move on to the downloads.
    const Action noRestart = Bind([this] {
        ForgetInterruptedBattle();
        StartRoutine(CheckToStartGame());
    });
    const BattleSnapshotManager& snapshot = BattleSnapshotManager::Instance();
    // A battle against the computer is decided on the device, with no question to the server; the
    // online cases below need a room.
    if (snapshot.IsNpc()) return BattleRestartCheckPopup::Create(noRestart)->Open();
    if (snapshot.IsWatcher()) {
        OpenMessagePopup(
            "バトル観戦中にアプリが\n中断されました。\n\n再度プライベートバトルから\n「観戦」を押して入室してください｡",
            noRestart);
        return;
    }
    // Without its room an online battle cannot be found again, and would bar the way home for good.
    if (BattleSnapshotManager::GetRoomId().empty()) return noRestart();
    // The popup depends on the state that CheckRestart hands over, so the back key is enabled and
    // the popup opened inside the callback.
    CheckRestart([noRestart](BattleRestartState state) {
        SetBackKeyEnable(true);
        OpenInterruptedBattlePopup(state, noRestart);
    });
}

// Fetches a suggested name first, and opens the entry popup from the reply.
void TitleSceneManager::CreatePlayerNameInputPopup() {
    SetBackKeyEnable(true);
    UserData::Instance().GetInitPlayerNameRequest(
        Bind([this](const std::string& name) { OpenPlayerNameInputPopup(name); }));
}

void TitleSceneManager::OpenPlayerNameInputPopup(const std::string& initPlayerName, const std::string& why) {
    const auto popup = PlayerNameInputPopup::Create(initPlayerName, PlayerNameInputPopup::InputCategory::kNew);
    if (!why.empty()) popup->SayWhy(why);
    // The suggestion travels along with the callback, so that a refused empty name can reopen the
    // popup with the same text and no further request.
    popup->SetOKButtonCallback(Bind([this, initPlayerName](WordFlg flg) { OnNameRefused(flg, initPlayerName); }));
    popup->SetCheckOKButtonCallback(Bind([this] {
        // The progress is reported before the checks run again, because CheckToStartGame asks for
        // it and would otherwise lead back to the name entry.
        TutorialManager::Instance().SetProgressRequest(TutorialProgress::kNoPlayerName,
                                                       Bind([this] { StartRoutine(CheckToStartGame()); }));
    }));
    popup->Open();
}

// Handles the three outcomes differently. An empty name reopens the entry at once with the reason
// in it; a forbidden word shows a message first and then fetches a suggestion afresh; any other
// flag opens nothing and leaves the player on the title with the back key enabled.
void TitleSceneManager::OnNameRefused(WordFlg flg, const std::string& initPlayerName) {
    SetBackKeyEnable(true);
    if (flg == WordFlg::kEmpty) {
        return OpenPlayerNameInputPopup(initPlayerName, "名前が空のままです。\nプレイヤー名を入力してください。");
    }
    if (flg != WordFlg::kNgword) return;
    OpenMessagePopup("使用できない文字列が\n含まれています。", Bind(&TitleSceneManager::CreatePlayerNameInputPopup))
        ->SetCloseButtonValue(WidgetCommonSprite::_redButton, WidgetCommonColor::_redButton, "閉じる");
}

VELTRUNE_COMPONENT(TitleSceneManager);

}  // namespace veltrune
