#pragma once

#include "net/file_manifest.h"

namespace veltrune {

/// One sound file of the resource server.
class SoundManifest : public FileManifest<SoundManifest> {
public:
    static constexpr char kManifestPath[] = "Sound/Manifest.json";

    using FileManifest::FileManifest;
};

}  // namespace veltrune
