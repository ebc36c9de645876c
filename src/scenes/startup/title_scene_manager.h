#pragma once

#include <memory>

#include "engine/storage/storage.h"
#include "framework/scene/scene_base.h"
#include "shared/php_define.h"

namespace veltrune {

class FileDownloader;
class TitleSceneMainUIManager;
struct KeptAccount;

/// Whether every queued call has been answered, or dropped after a failure. An offered retry is neither.
bool AreRequestsSettled();

/// The title. A tap logs in and then finds where the player belongs: the name entry, the tutorial, an interrupted
/// battle, a download or the home screen.
class TitleSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "TitleScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    static void ForceReplaceScene() { SceneBase::ForceReplaceScene(kSceneName); }
    static void SetBackKeyEnable(bool enable);
    static bool GetBackKeyEnable();

    // These queue the requests that fill the downloader. It is complete when the API client is idle.
    static void GetDownloadListRoutine(const std::shared_ptr<FileDownloader>& downloader);
    static void GetTutorialDownloadListRoutine(const std::shared_ptr<FileDownloader>& downloader);

    /// Null when another scene runs.
    static Ref<TitleSceneManager> Current();

    std::string GetSceneName() const override { return kSceneName; }
    void OnDestroy() override;
    /// When the server no longer knows the stored identity: a new account, a transfer, or neither for now.
    void AskAboutUnknownDevice();

protected:
    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override { SetBackKeyEnable(true); }
    void OnPopupAllClosed() override { _isStarted = false; }
    void SceneAndroidBackKey() override;

private:
    Routine RegistConfRequest();
    Routine CheckToStartGame();
    /// Until the queued calls are settled, under the loading mark.
    static Routine AwaitRequests();
    static void SetAccessData();
    void AskAboutInterruptedBattle();
    /// A battle whose save cannot be read back or put in place is given up, and the player is told.
    void TellLostBattle(bool isDamaged);
    /// Says what stopped the login, and starts it again at リトライ.
    /// Why an account file cannot be kept, and what to do.
    void TellUnwritable(const Storage::UnwritableFile& file);
    void OfferRetryAfter(const std::string& text);
    /// Before a new account replaces one whose stored identity could not be read: the built-in server may still keep
    /// it for this installation, and offer it back.
    void AskAboutLostAccount();
    void OfferKeptAccount(const KeptAccount& kept);
    void TakeBackKeptAccount();
    void AskToStartAnew();
    void CreatePlayerNameInputPopup();
    /// `why`: what was wrong with the name tried before, when it asks again.
    void OpenPlayerNameInputPopup(const std::string& initPlayerName, const std::string& why = {});
    void OnNameRefused(WordFlg flg, const std::string& initPlayerName);

    bool _isStarted = false;
    /// Once for each visit of the title, even when the save that was lost stays.
    bool _isLostBattleTold = false;
    Ref<TitleSceneMainUIManager> _uiManager;
    Ref<Object> _titleAnimation;
};

}  // namespace veltrune
