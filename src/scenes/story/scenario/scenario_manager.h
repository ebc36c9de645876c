#pragma once

#include <cstdint>
#include <memory>

#include "scenes/story/scenario/scenario_data.h"

namespace veltrune {

class FileDownloader;
class IManifest;

/// Gets scenario scripts onto the device, and loads them from there.
class ScenarioManager {
public:
    /// A script that is not on the device, or cannot be read, has no commands.
    static ScenarioData LoadScenarioFile(uint32_t scenarioId);

    /// Asks the server for its scripts; when the reply comes, those that are new are queued on the downloader.
    static void MakeDownloadList(const std::shared_ptr<FileDownloader>& fileDownloader);
    static void EnqueueDownload(FileDownloader& downloader, std::shared_ptr<IManifest> manifest);

    /// Copies the packaged scripts that the device lacks, as a routine of the current scene.
    static void CopyFromStreamingAssets();
    /// Whether that copy has ended.
    static bool IsReady();
};

}  // namespace veltrune
