// The half of SoundManager that gets the banks onto the device and registers them.

#include <filesystem>
#include <map>

#include "engine/audio/audio_engine.h"
#include "engine/storage/storage.h"
#include "framework/popup/common_popups.h"
#include "framework/scene/scene_base.h"
#include "framework/singleton.h"
#include "net/common_define.h"
#include "net/file_utils.h"
#include "net/http_manager.h"
#include "net/storage_failure.h"
#include "sound/sound_manager.h"
#include "sound/sound_manifest.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

constexpr char kSettingsFile[] = "Resources/Common/SoundSettings.json";

// The flag lives in memory alone, so each run of the program has to go through the copy before it
// reads true.
struct InitialCopy : Singleton<InitialCopy> {
    bool isEnded = false;
};

fs::path SoundFolder() { return Storage::DataPath() + "/Sound"; }

/// The copy goes on where it stopped once the player has made room.
void OfferRetry(std::error_code failure) {
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(StorageFailureText(failure, false), "リトライ");
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    popup->SetPopupButtonCallback([popup] { popup->Close(); });
    // The retry hangs on the end of closing, not on the button, so the copy starts again only when
    // this popup is gone.
    popup->SetCloseEndCallback(SoundManager::StartInitCopy);
    popup->Open();
}

Routine CopyPackagedBanks() {
    std::error_code failure;
    try {
        co_await FileUtils::FileCopyFromListRoutine(
            "InitialSoundList.txt", FileUtils::GetStreamingAssetsFilePath() + "/InitialSound", SoundFolder());
    } catch (const std::system_error& error) {
        Log::Warning("The sound banks cannot be copied: {}", error.what());
        failure = error.code();
    }
    // Leaving here keeps the flag false, without which StartInitCopy would ignore the retry. Only
    // system errors come this way; any other exception leaves the routine, also with the flag
    // unset.
    if (failure) co_return OfferRetry(failure);
    InitialCopy::Instance().isEnded = true;
}

}  // namespace

bool SoundManager::IsEndedInitCopy() { return InitialCopy::Instance().isEnded; }

void SoundManager::ForgetInitCopy() { InitialCopy::Instance().isEnded = false; }

void SoundManager::StartInitCopy() {
    // Does nothing after a finished copy, which is why RestartInitCopy clears the flag first.
    if (!IsEndedInitCopy()) SceneBase::GetInstance()->StartRoutine(CopyPackagedBanks());
}

void SoundManager::RestartInitCopy() {
    ForgetInitCopy();
    StartInitCopy();
}

void SoundManager::RegisterBanks() {
    const fs::path folder = SoundFolder();
    std::map<std::string, fs::path> banks;
    std::error_code missingFolder;
    // With the error code passed in, a folder that does not exist gives an empty loop instead of
    // an exception.
    for (const fs::path& file : fs::recursive_directory_iterator(folder, missingFolder)) {
        // Banks are keyed by file name without folder or extension: "seMain01.acb" in any
        // subfolder becomes "seMain01". Downloads have no such extension on disk, so the manifest
        // loop below has to add them.
        if (file.extension() == ".acb") banks[file.stem()] = file;
    }

    // Downloads are stored under their uuids, and override the packaged files of their names.
    fs::path configuration = folder / kACFFileName;
    for (const SoundManifest& entry : SoundManifest::GetLocalEntries()) {
        const std::vector<std::string> name = Split(entry.Name(), '.');
        // Only names with exactly one dot count: "seMain01.acb" splits into two parts, while
        // "a.b.acb" gives three and is skipped.
        if (name.size() != 2) continue;
        if (name[1] == "acf") configuration = folder / entry.UUID();
        if (name[1] == "acb") banks[name[0]] = folder / entry.UUID();
    }

    const Json settings = FileUtils::LoadToJson(kSettingsFile, FileUtils::FileType::kApplication);
    // Initialised only now because the configuration may itself be a download, and before the loop
    // that adds the sheets to the engine.
    _atom->Initialize({configuration, folder / kAuthFileName, TextAt(settings, "decryptKey")});
    for (const auto& [name, file] : banks) _atom->AddCueSheet(name, file);
}

void SoundManager::MakeDownloadList(const std::shared_ptr<FileDownloader>& fileDownloader) {
    // The handler holds its own shared pointer, so the downloader is still there when the reply
    // comes, even if the caller has let go of it.
    const auto onReply = [fileDownloader](const Json& reply) {
        for (const SoundManifest& offered : SoundManifest::GetNewEntries(reply)) {
            EnqueueDownload(*fileDownloader, std::make_shared<SoundManifest>(offered));
        }
        return true;
    };
    HttpManager::Instance().Post("/Sound/get_manifest.php", Json::object(), onReply, {},
                                 HttpManager::CallbackKind::kAsync);
}

void SoundManager::EnqueueDownload(FileDownloader& downloader, std::shared_ptr<IManifest> manifest) {
    // Copied before the manifest is moved into the request, after which the pointer would be
    // empty.
    const std::string uuid = manifest->UUID();
    // The uuid is both the name sent to the server and the file's name under "Sound/", where
    // RegisterBanks looks for it; the two paths must change together.
    downloader.Enqueue({std::move(manifest), CommonDefine::GetResourceUrl("/Sound/download.php"),
                        DumpJson({{"name", uuid}}), "Sound/" + uuid});
}

}  // namespace veltrune
