/*
 * Deletes the downloaded and cached data in stages with a frame between them, then has the sounds
 * set up again before the outcome is told. ClearCache starts once the scene transition has
 * finished and gathers the results of the folder deletions in one flag; a failure does not stop
 * the later stages. The flag picks the label and the message, and closing that message leads to
 * the logo scene either way.
 */
#include "scenes/startup/cache_clear_scene_manager.h"

#include <filesystem>

#include "data/data_table_cache.h"
#include "framework/framework.h"
#include "net/asset_bundle_manager.h"
#include "net/file_utils.h"
#include "net/http_manager.h"
#include "scenes/startup/chained_popup.h"
#include "scenes/startup/logo_scene_manager.h"
#include "sound/sound_manifest.h"

namespace veltrune {

namespace {

namespace fs = std::filesystem;

fs::path DataFolder(const std::string& name) { return FileUtils::GetFilePath(name, FileUtils::FileType::kData); }

// Neither of these follows a symbolic link. They answer whether all is gone, as a missing folder is.

bool DeleteFolder(const fs::path& folder) {
    std::error_code error;
    // The overload with an error code reports a failure through it instead of throwing, so a file
    // that cannot be removed becomes a false result and the caller goes on.
    fs::remove_all(folder, error);
    return !error;
}

bool DeleteFilesIn(const fs::path& folder) {
    std::error_code error;
    // A link, a stray file or a missing path is not a folder by this test. It is removed whole,
    // and a link's target stays untouched.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return DeleteFolder(folder);
    // The entries are gathered before the first deletion, since it is unspecified whether a
    // running iterator still meets files removed meanwhile. If the folder cannot be opened, the
    // list is empty and `error` makes the result false.
    const std::vector<fs::path> entries(fs::directory_iterator(folder, error), fs::directory_iterator{});
    bool isEmptied = !error;
    // A folder inside, where a file such as the manifest belongs, would block that file for good.
    for (const fs::path& entry : entries) isEmptied &= DeleteFolder(entry);
    return isEmptied;
}

}  // namespace

Ref<CacheClearPopup> CacheClearPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<CacheClearPopup>("UI/Scenes/CacheClearScene/CacheClearPopup");
    popup->SetButtonMotionAndCallback("Popup/ClearButton", Action(CacheClearSceneManager::ReplaceScene));
    popup->SetButtonMotionAndCallback("Popup/CloseButton", [popup] { popup->Close(); });
    popup->Open();
    return popup;
}

void CacheClearSceneMainUIManager::SetCacheCleared(bool isComplete) {
    ReplaceTextString("ClearLabel", isComplete ? "キャッシュクリア完了" : "キャッシュクリア失敗");
    OpenMessagePopup(isComplete ? "キャッシュクリアが完了しました。\n\nタイトル画面に移動します。"
                                : "一部のデータを削除できませんでした。\n\nタイトル画面に移動します。",
                     LogoSceneManager::ReplaceScene);
}

void CacheClearSceneManager::SceneInitRequest() { HttpManager::ForgetFailure(); }

void CacheClearSceneManager::CreateSceneLayout() {
    _uiManager =
        WidgetManager::CreateTemplate<CacheClearSceneMainUIManager>("UI/Scenes/CacheClearScene/CacheClearSceneUI");
}

Routine CacheClearSceneManager::ClearCache() {
    bool isComplete = DeleteFolder(DataTableCache::GetSaveDirectoryPath());
    co_await NextFrame();
    SoundManifest::DeleteLocalManifest();
    // Only the contents go here, while the other folders are deleted themselves. `&=` still calls
    // the deletion after an earlier failure, where `&&` would skip it.
    isComplete &= DeleteFilesIn(DataFolder("Sound"));
    co_await NextFrame();
    // Its manifest lies inside it.
    isComplete &= DeleteFolder(DataFolder("Scenario"));
    co_await NextFrame();
    AssetBundleManifest::DeleteLocalManifest();
    AssetBundleManager::Instance().ResetAcquiredRevision();
    isComplete &= DeleteFolder(DataFolder("AssetBundle"));

    // The sound manager is created only after the initial copy has ended, and the outcome popup
    // waits for both.
    SoundManager::RestartInitCopy();
    co_await Until(SoundManager::IsEndedInitCopy);
    SoundManager::Create();
    SoundManager::BackGroundMusicReset();
    _uiManager->SetCacheCleared(isComplete);
}

VELTRUNE_COMPONENT(CacheClearPopup);
VELTRUNE_COMPONENT(CacheClearSceneMainUIManager);
VELTRUNE_COMPONENT(CacheClearSceneManager);

}  // namespace veltrune
