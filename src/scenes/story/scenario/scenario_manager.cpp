/*
 * Finds, downloads and unpacks scenario scripts, which are stored under their UUID in one folder.
 * The manifest links the readable name to that UUID, both for loading and for the download queue.
 */
#include "scenes/story/scenario/scenario_manager.h"

#include "engine/storage/storage.h"
#include "framework/scene/scene_base.h"
#include "framework/singleton.h"
#include "net/common_define.h"
#include "net/http_manager.h"
#include "scenes/story/scenario/scenario_manifest.h"

namespace veltrune {
namespace {

const std::string kFolder = "Scenario/";

// Kept in a singleton, so that the state outlasts the scene whose routine does the copying.
struct PackagedScripts : Singleton<PackagedScripts> {
    bool areCopied = false;
};

Routine CopyFromStreamingAssetsRoutine() {
    co_await FileUtils::FileCopyFromListRoutine("InitialScenarioList.txt",
                                                FileUtils::GetStreamingAssetsFilePath() + "/" + kFolder,
                                                Storage::DataPath() + "/" + kFolder);
    PackagedScripts::Instance().areCopied = true;
}

}  // namespace

// Id 12 is looked up as "12.xml", and the entry's UUID gives the file to open. A missing entry and
// a script that throws FormatError both end in an empty script, the latter with a log entry.
ScenarioData ScenarioManager::LoadScenarioFile(uint32_t scenarioId) {
    const std::string name = fmt::format("{}.xml", scenarioId);
    const std::vector<ScenarioManifest> local = ScenarioManifest::GetLocalEntries();
    const auto entry = std::ranges::find(local, name, &ScenarioManifest::Name);
    if (entry == local.end()) return {};
    try {
        const auto document = FileUtils::LoadToBytes(kFolder + entry->UUID(), FileUtils::FileType::kData);
        return ScenarioData::ReadXml(document.value_or(""));
    } catch (const FormatError& error) {
        Log::Error("The scenario {} cannot be read: {}", name, error.what());
        return {};
    }
}

void ScenarioManager::MakeDownloadList(const std::shared_ptr<FileDownloader>& fileDownloader) {
    // The reply comes later, so the lambda holds a share of the downloader to keep it alive until
    // then.
    const auto onReply = [fileDownloader](const Json& reply) {
        for (const ScenarioManifest& offered : ScenarioManifest::GetNewEntries(reply)) {
            EnqueueDownload(*fileDownloader, std::make_shared<ScenarioManifest>(offered));
        }
        return true;
    };
    HttpManager::Instance().Post("/Scenario/get_manifest.php", Json::object(), onReply, {},
                                 HttpManager::CallbackKind::kAsync);
}

void ScenarioManager::EnqueueDownload(FileDownloader& downloader, std::shared_ptr<IManifest> manifest) {
    // Copied before the manifest is moved into the request, as it is needed twice afterwards: as
    // the name to ask for and as the file to write, where `LoadScenarioFile` looks for it.
    const std::string uuid = manifest->UUID();
    downloader.Enqueue({std::move(manifest), CommonDefine::GetResourceUrl("/Scenario/download.php"),
                        DumpJson({{"name", uuid}}), kFolder + uuid});
}

void ScenarioManager::CopyFromStreamingAssets() {
    // Cleared before the routine starts, so that an earlier copy does not make `IsReady` true
    // during this one.
    PackagedScripts::Instance().areCopied = false;
    SceneBase::GetInstance()->StartRoutine(CopyFromStreamingAssetsRoutine());
}

bool ScenarioManager::IsReady() { return PackagedScripts::Instance().areCopied; }

}  // namespace veltrune
