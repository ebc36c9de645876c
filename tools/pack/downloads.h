#pragma once

#include <nlohmann/json.hpp>

#include "pack/oven.h"

namespace veltrune::pack {

inline const fs::path kResourcesFolder = "package/resources";
inline const fs::path kStreamingFolder = "package/streaming";
/// Baked pictures that reach the player in bundles only.
inline const fs::path kUpdatesFolder = "updates";

/// A folder of the server's that offers files by name, as it does sounds and scenarios.
class DownloadFolder {
public:
    DownloadFolder(Oven& oven, fs::path folder) : _oven(oven), _folder(std::move(folder)) {}

    /// Offers the file and returns its manifest entry.
    nlohmann::ordered_json Add(const std::string& name, const std::string& key, const Oven::Maker& make);
    void EmitManifest();

private:
    Oven& _oven;
    fs::path _folder;
    nlohmann::ordered_json _manifest = nlohmann::ordered_json::object();
};

void BakeScenarios(Oven& oven, const fs::path& source);
/// Runs after the resources that go into the bundles have been baked.
void BakeBundles(Oven& oven, const fs::path& listFile);

}  // namespace veltrune::pack
