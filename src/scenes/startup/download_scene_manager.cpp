/*
 * Asks whether to fetch a download and runs it in a scene of its own, which polls the downloader
 * from SceneUpdate. The downloader and the end action wait in PendingDownload across the scene
 * change, until SceneInitRequest takes them out. The state goes from kNone to kDownloading and,
 * with nothing left, back to kNone, where the next update asks whether more is needed before it
 * finishes. An error stops the polling and opens a popup that leads to a retry or to the logo
 * scene.
 */
#include "scenes/startup/download_scene_manager.h"

#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "net/asset_bundle_manager.h"
#include "net/file_downloader.h"
#include "net/storage_failure.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {

namespace {

/// Waits here for the scene, which takes it over: one download scene may follow another.
struct PendingDownload : Singleton<PendingDownload> {
    std::shared_ptr<FileDownloader> downloader;
    Action endCallback;
};

std::string SizeText(const FileDownloader& downloader) {
    return GameUtils::FormatSize(downloader.DownloadSize(), 1, true);
}

/// For a download that failed for want of neither room nor time.
std::string FailureText(const FileDownloader& downloader) {
    switch (downloader.ErrorKind()) {
        case DownloadError::kStorage: return StorageFailureText(downloader.StorageFailure(), true);
        case DownloadError::kDamaged:
            return "受信したデータが途中で壊れていたため、\n保存しませんでした。\n\n"
                   "通信環境の良い場所で\nリトライしてください。";
        default: return "通信エラーが発生しました。\n再接続しますか？";
    }
}

}  // namespace

Ref<ConfirmDownloadPopup> ConfirmDownloadPopup::Create(std::shared_ptr<FileDownloader> downloader, Action endCallback) {
    const auto popup = WidgetManager::CreateTemplate<ConfirmDownloadPopup>("UI/Scenes/TitleScene/ConfirmDownloadPopup");
    popup->ReplaceTextString("Popup/FileSizeNum", SizeText(*downloader));
    // The button keeps its own copies of the shared pointer and the action, so the downloader
    // lives on until the scene change hands it over.
    popup->SetButtonCallback("Popup/OKButton", [=] { DownloadSceneManager::ReplaceScene(downloader, endCallback); });
    popup->SetCloseButton();
    // Declining has its own button, which says where it leads; a tap beside the question must not decide it.
    popup->SetOnClickMaskCallback([] {});
    return popup;
}

void ConfirmDownloadPopup::SayWhy(const std::string& why) { ReplaceTextString("Popup/Label", why); }

void ConfirmDownloadPopup::StandOnTitleScenery() {
    // First among the popup's parts, so behind its mask and frame.
    WidgetManager::CreateTemplate("UI/Scenes/TitleScene/DownloadScenery", GetObject())->SetSiblingIndex(0);
}

void DownloadSceneMainUIManager::SetProgress(int now, int max) {
    // 3 of 8 gives 37.5%. The cap keeps the label at 100.0% should `now` pass `max`.
    const float percent = std::min(100.0f * static_cast<float>(now) / static_cast<float>(max), 100.0f);
    ReplaceTextString("Gauge/Progress", fmt::format("{:.1f}%", percent));
    SetProgressBarNumber("Gauge", now, max);
}

void DownloadSceneManager::ReplaceScene(std::shared_ptr<FileDownloader> downloader, Action endCallback) {
    PendingDownload::Instance().downloader = std::move(downloader);
    PendingDownload::Instance().endCallback = std::move(endCallback);
    SceneBase::ReplaceScene(kSceneName);
}

void DownloadSceneManager::SceneInitRequest() {
    // Taking both out empties the slot, so a later download scene does not pick up this downloader
    // or its action.
    _fileDownloader = std::exchange(PendingDownload::Instance().downloader, nullptr);
    _endCallback = std::exchange(PendingDownload::Instance().endCallback, nullptr);
    // Entered with nothing pending, the scene makes its own downloader, and without an end action
    // it leads to the home scene.
    if (!_fileDownloader) _fileDownloader = std::make_shared<FileDownloader>();
}

void DownloadSceneManager::CreateSceneLayout() {
    _uiManager = WidgetManager::CreateTemplate<DownloadSceneMainUIManager>("UI/Scenes/DownloadScene/DownloadSceneUI");
    // Taken before this scene starts the downloader, as the whole against which Poll measures:
    // with 40 at first and 10 left, the gauge shows 30 of 40, 75.0%.
    _totalDownloadMax = _fileDownloader->DownloadCount();
}

void DownloadSceneManager::SceneTransitionFinish() {
    // The revision is saved only when the remaining count has come down to 0, so a download broken
    // off earlier does not save it here.
    _fileDownloader->SetOnDequeueForAssetBundle([](int remaining) {
        if (remaining < 1) AssetBundleManager::Instance().SaveAcquiredRevision();
    });
    _isDownload = true;
}

void DownloadSceneManager::SceneUpdate() {
    if (!_isDownload) return;
    // kNone stands both for not yet started and for a queue run empty. NeedsDownload decides
    // between another round and the end, so a download with nothing to fetch finishes without a
    // start.
    if (_downloadState == State::kNone) return _fileDownloader->NeedsDownload() ? StartDownload() : Finish();
    // Polling on even frames only rewrites the label and the gauge at half the frame rate.
    if (_downloadState == State::kDownloading && Time::FrameCount() % 2 == 0) Poll();
}

void DownloadSceneManager::StartDownload() {
    _uiManager->SetProgress(0, 1);
    Resume();
}

// Shared by the first start and a retry. It leaves the gauge alone, where StartDownload first sets
// it to 0.
void DownloadSceneManager::Resume() {
    _fileDownloader->Start();
    _downloadState = State::kDownloading;
}

void DownloadSceneManager::Poll() {
    const int left = _fileDownloader->DownloadCount();
    _uiManager->SetProgress(_totalDownloadMax - left, _totalDownloadMax);
    // The error is looked at before the count, so a failure with nothing left opens the popup
    // instead of passing as done.
    if (_fileDownloader->HasError()) return OpenErrorPopup();
    if (left == 0) _downloadState = State::kNone;
}

void DownloadSceneManager::Finish() {
    // Keeps SceneUpdate from finishing a second time while the scene change is under way.
    _downloadState = State::kEnd;
    _uiManager->SetProgress(1, 1);
    // The next scene makes it anew, with the banks that have arrived.
    SoundManager::DestroySceneObject();
    if (_endCallback) return Call(_endCallback);
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
}

void DownloadSceneManager::OpenErrorPopup() {
    // Halts the polling, so one failure opens one popup. Resume leaves this state again.
    _downloadState = State::kError;
    Ref<PopupBase> popup;
    const DownloadError error = _fileDownloader->ErrorKind();
    if (error == DownloadError::kNotEnoughStorage) {
        popup = CommonPopup::Create("端末容量が不足しています。\n端末の空き容量をご確認ください。\n\n必要容量\n" +
                                    SizeText(*_fileDownloader));
    } else {
        const auto question = CommonButtonPopup::Create(FailureText(*_fileDownloader), "リトライ");
        // A retry goes on with the jobs still queued, from the progress they have made.
        question->SetPopupButtonCallback([question, retry = Bind(&DownloadSceneManager::Resume)] {
            // Takes the place of the logo scene set below: the retry button resumes the download,
            // while another way of closing goes back to the logos.
            question->SetCloseEndCallback(retry);
            question->Close();
        });
        popup = question;
    }
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    popup->SetCloseEndCallback(LogoSceneManager::ReplaceScene);
    popup->Open();
}

void DownloadSceneManager::OnDestroy() {
    // The pointer is empty if the scene goes before SceneInitRequest has run. The downloader is
    // shared and may outlive the scene, so the callback set by SceneTransitionFinish is taken off
    // here.
    if (!_fileDownloader) return;
    _fileDownloader->Dispose();
    _fileDownloader->SetOnDequeueForAssetBundle(nullptr);
}

VELTRUNE_COMPONENT(ConfirmDownloadPopup);
VELTRUNE_COMPONENT(DownloadSceneMainUIManager);
VELTRUNE_COMPONENT(DownloadSceneManager);

}  // namespace veltrune
