#include "pack/content.h"

#include "pack/art/art_baker.h"
#include "pack/card_texts.h"
#include "pack/downloads.h"
#include "pack/master_rules.h"
#include "pack/sound/sound_baker.h"

namespace veltrune::pack {
namespace {

const fs::path kWebFolder = "server/web";

/// Malformed XML and JSON is caught here, where the line is still known, and not when a player opens the screen.
void CheckSyntax(const fs::path& path, const std::string& text) {
    if (path.extension() == ".xml") XmlSource(path, text);
    if (path.extension() != ".json") return;
    try {
        std::ignore = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw SourceError(path.string() + ": " + error.what());
    }
}

void CopyFolder(Oven& oven, const fs::path& source, const fs::path& target, bool isMaster = false) {
    const std::vector<fs::path> files = ListFiles(source);
    oven.ForEach(files.size(), [&](size_t index) {
        const fs::path& file = files[index];
        if (file.extension() == ".svg") return;
        const std::string text = ReadFile(source / file);
        if (isMaster) {
            // Card texts are broken on every run and keyed by the result, so that a change of the line breaking
            // rules reaches them without a cache to clear; the tables are small.
            CheckSyntax(source / file, text);
            oven.Emit(target / file, BreakCardTexts(file, text));
            return;
        }
        oven.Emit(target / file, Hash(text), [&] {
            CheckSyntax(source / file, text);
            return text;
        });
    });
}

/// Master rows that name what is not there would fail only when a player reaches them.
void CheckContent(Oven& oven, const fs::path& master, const CueNames& cues) {
    std::set<std::string> pictures;
    const std::string resources = kResourcesFolder.string() + '/';
    for (const auto& [name, key] : oven.Emitted(resources)) pictures.insert(name.substr(resources.size()));
    for (const std::string& error : CheckMaster(master, pictures, cues)) oven.Try([&] { throw SourceError(error); });
}

}  // namespace

void BakeContent(Oven& oven, const fs::path& assets, const std::string& only) {
    ArtBaker art(oven, only);
    art.Bake(assets / "art", kResourcesFolder);
    art.Bake(assets / "updates", kUpdatesFolder);
    art.Bake(assets / "web", kWebFolder);
    if (only.empty()) {
        CopyFolder(oven, assets / "templates", kResourcesFolder);
        CopyFolder(oven, assets / "resources", kResourcesFolder);
        CopyFolder(oven, assets / "streaming", kStreamingFolder);
        CopyFolder(oven, assets / "master", "server/master", true);
        CopyFolder(oven, assets / "web", kWebFolder);
        CueNames cues;
        oven.Try([&] { cues = BakeSound(oven, assets); });
        oven.Try([&] { BakeScenarios(oven, assets / "scenarios"); });
        oven.Try([&] { BakeBundles(oven, assets / "bundles.json"); });
        oven.Try([&] { CheckContent(oven, assets / "master", cues); });
    }
    oven.Finish(only.empty());
}

}  // namespace veltrune::pack
