#pragma once

#include <memory>

#include "framework/popup/popup_base.h"
#include "framework/scene/scene_base.h"
#include "scenes/startup/tips.h"

namespace veltrune {

class FileDownloader;

/// Tells the size of a download and asks whether to fetch it. The caller opens it.
class ConfirmDownloadPopup : public PopupBase {
public:
    static Ref<ConfirmDownloadPopup> Create(std::shared_ptr<FileDownloader> downloader, Action endCallback);
    /// Runs when the player has declined.
    void SetCloseCallback(Action action) { SetCloseEndCallback(std::move(action)); }
    /// Puts the title's scenery behind the prompt, for where no scene lies under it.
    void StandOnTitleScenery();
    /// Says why this download comes now, in place of the general question.
    void SayWhy(const std::string& why);
};

class DownloadSceneMainUIManager : public TipsSceneMainUI {
public:
    void SetProgress(int now, int max);
};

/// Runs a download, with a retry after a failure.
class DownloadSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "DownloadScene";

    /// Without `endCallback` the home screen follows.
    static void ReplaceScene(std::shared_ptr<FileDownloader> downloader, Action endCallback);
    std::string GetSceneName() const override { return kSceneName; }
    void OnDestroy() override;

protected:
    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void SceneUpdate() override;

private:
    enum class State { kNone, kDownloading, kError, kEnd };

    void StartDownload();
    void Resume();
    void Poll();
    void Finish();
    void OpenErrorPopup();

    std::shared_ptr<FileDownloader> _fileDownloader;
    Action _endCallback;
    Ref<DownloadSceneMainUIManager> _uiManager;
    bool _isDownload = false;
    State _downloadState = State::kNone;
    int _totalDownloadMax = 0;
};

}  // namespace veltrune
