/*
 * Bakes what the client downloads, bundles and scenario scripts, under hashed names, with JSON
 * manifests that describe them. A manifest entry is made after its file is emitted, since size,
 * change time and digest are all asked of the oven for that output. Bundles are put together from
 * what the oven has already emitted below the resources and updates folders, so those must be
 * baked first. Scripts go through DownloadFolder, whose manifest has to be emitted after the last
 * Add.
 */
#include "pack/downloads.h"

#include <fmt/chrono.h>
#include <fmt/ranges.h>

#include <set>

#include "engine/crypto/crypto.h"
#include "engine/resources/bundle_file.h"

namespace veltrune::pack {
namespace {

using nlohmann::ordered_json;

constexpr std::string_view kManifestName = "Manifest.json";
const fs::path kBundlesFolder = "server/bundles";

// "UI/Cards" becomes "ui_cards". Dependencies pass through here as well, so that they match the
// names in the other entries.
std::string ManifestName(std::string bundleName) {
    for (char& letter : bundleName) letter = letter == '/' ? '_' : static_cast<char>(std::tolower(letter));
    return bundleName;
}

/// What the client checks a download against: a file of the right size may still be spoilt on its way.
std::string DigestOf(const Oven& oven, const fs::path& file) {
    crypto::Sha256 digest;
    digest.Add(oven.Read(file));
    return crypto::Hex(digest.Finish());
}

/// Emits one bundle and returns its manifest entry.
ordered_json BakeBundle(Oven& oven, const ordered_json& bundle) {
    const std::string name = ManifestName(bundle.at("name"));
    std::map<std::string, std::string> outputByAsset;
    std::string keys;
    for (const fs::path& folder : {kResourcesFolder, kUpdatesFolder}) {
        for (const std::string prefix : bundle.at("resources")) {
            for (const auto& [output, key] : oven.Emitted((folder / prefix).string())) {
                // The path is taken relative to its folder, so a resource and an update with the
                // same relative path share one asset name. The updates folder comes second in the
                // loop, and its output therefore replaces the resource.
                outputByAsset[std::string(BundleFile::kAssetRoot) +
                              fs::path(output).lexically_relative(folder).string()] = output;
                // With both the output's name and its key included, the bundle's key changes when
                // a member is added, dropped, renamed or altered.
                keys += output + key;
            }
        }
    }
    const std::string uuid = Hash(name);
    const fs::path file = kBundlesFolder / uuid;
    oven.Emit(file, Hash(keys), [&] {
        // The members are read inside the maker, as the bundle's key needs just their names and
        // keys.
        std::map<std::string, std::string> assets;
        for (const auto& [asset, output] : outputByAsset) assets[asset] = oven.Read(output);
        return BundleFile::Build(assets);
    });

    std::vector<std::string> dependencies;
    for (const std::string other : bundle.value("dependencies", ordered_json::array()))
        dependencies.push_back(ManifestName(other));
    // One time serves as the revision and, written out in UTC, as the update time, so the text
    // does not depend on the machine's time zone.
    const int64_t changedAt = oven.ChangedAt(file);
    return {{"uuid", uuid},
            {"revision", changedAt},
            {"name", name},
            {"filesize", oven.SizeOf(file)},
            {"update_time", fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::gmtime(static_cast<std::time_t>(changedAt)))},
            {"dependencies", fmt::format("{}", fmt::join(dependencies, ":"))},
            {"tutorial", bundle.value("tutorial", false)},
            {"sha256", DigestOf(oven, file)}};
}

}  // namespace

ordered_json DownloadFolder::Add(const std::string& name, const std::string& key, const Oven::Maker& make) {
    const std::string uuid = Hash(name);
    const fs::path file = _folder / uuid;
    _oven.Emit(file, key, make);
    // The entry is stored and also returned by value, which lets BakeScenarios put the same one
    // into the packaged manifest. Adding a name again replaces its entry.
    return _manifest[name] = {{"uuid", uuid},
                              {"name", name},
                              {"filesize", _oven.SizeOf(file)},
                              {"update_time", _oven.ChangedAt(file)},
                              {"sha256", DigestOf(_oven, file)}};
}

void DownloadFolder::EmitManifest() { _oven.Emit(_folder / kManifestName, _manifest.dump(1)); }

void BakeScenarios(Oven& oven, const fs::path& source) {
    const fs::path listFile = source / "packaged.txt";
    std::set<std::string> packaged;
    // The list is optional; without it no script is packaged and all of them go to the server
    // folder alone.
    if (fs::exists(listFile)) std::ranges::move(Words(ReadFile(listFile)), std::inserter(packaged, packaged.end()));

    const fs::path packageFolder = kStreamingFolder / "Scenario";
    DownloadFolder server(oven, "server/scenarios");
    ordered_json packagedManifest = ordered_json::object();
    std::string packagedList = fmt::format("{}\n", kManifestName);
    for (const fs::path& file : ListFiles(source)) {
        if (file.extension() != ".xml") continue;
        const std::string name = file.filename();
        const std::string script = ReadFile(source / file);
        const ordered_json entry = server.Add(name, Hash(script), [&] { return script; });
        // Striking out each script that is found leaves in the set just the names that have no
        // file, which the check after the loop reports.
        if (!packaged.erase(name)) continue;
        const std::string uuid = entry["uuid"];
        oven.Emit(packageFolder / uuid, script);
        packagedManifest[name] = entry;
        packagedList += uuid + '\n';
    }
    if (!packaged.empty())
        throw std::runtime_error(fmt::format("{}: there is no script {}", listFile.string(), *packaged.begin()));
    server.EmitManifest();
    oven.Emit(packageFolder / kManifestName, packagedManifest.dump(1));
    oven.Emit(packageFolder / "InitialScenarioList.txt", packagedList);
}

void BakeBundles(Oven& oven, const fs::path& listFile) {
    ordered_json manifest = ordered_json::object();
    try {
        // A missing list counts as an empty one, so a manifest with no bundles is still emitted.
        for (const ordered_json& bundle : ordered_json::parse(fs::exists(listFile) ? ReadFile(listFile) : "[]")) {
            const ordered_json entry = BakeBundle(oven, bundle);
            manifest[entry["uuid"].get<std::string>()] = entry;
        }
    } catch (const ordered_json::exception& error) {
        // A JSON error, such as a bundle without a name, does not say which file it came from, so
        // the path is put in front.
        throw std::runtime_error(fmt::format("{}: {}", listFile.string(), error.what()));
    }
    oven.Emit(kBundlesFolder / kManifestName, manifest.dump(1));
}

}  // namespace veltrune::pack
