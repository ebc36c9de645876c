#pragma once

#include <memory>

namespace veltrune {

class FileDownloader;

// TODO: the scenario files. There are none to download yet.
class ScenarioManager {
public:
    static void MakeDownloadList(const std::shared_ptr<FileDownloader>&) {}
};

}  // namespace veltrune
