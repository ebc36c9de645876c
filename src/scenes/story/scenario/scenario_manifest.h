#pragma once

#include "net/file_manifest.h"

namespace veltrune {

/// One scenario script of the resource server.
class ScenarioManifest : public FileManifest<ScenarioManifest> {
public:
    static constexpr char kManifestPath[] = "Scenario/Manifest.json";

    using FileManifest::FileManifest;
};

}  // namespace veltrune
