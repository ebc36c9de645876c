/*
 * Gathers the declared sounds into banks of cues, then records and packs them. `Catalogue` reads
 * all XML files and expands sets into cues while it is constructed; the cues keep pointers into
 * its files and patches, so it has to outlive every recording. `BakeSound` then records the cues
 * in parallel into the oven's cache, builds each bank from there, and hands it to the server
 * folder and, unless it is marked as a download, to the package as well.
 */
#include "pack/sound/sound_baker.h"

#include <fmt/format.h>

#include <deque>
#include <set>

#include "pack/downloads.h"
#include "pack/sound/performance.h"

namespace veltrune::pack {
namespace {

struct Bank {
    bool isDownloaded = false;
    std::map<std::string, Performance> cues;
};

/// Everything that the sound sources declare.
class Catalogue {
public:
    explicit Catalogue(const fs::path& folder) {
        for (const fs::path& name : ListFiles(folder)) {
            if (name.extension() == ".xml") _files.emplace_back(folder / name, ReadFile(folder / name));
        }
        // Patches and sets of all files come first, so that a bank may use a set from a file that
        // is read later.
        for (const XmlSource& file : _files) {
            Define(_patches, file, "patch");
            Define(_sets, file, "set");
        }
        for (const XmlSource& file : _files) {
            for (const pugi::xml_node sound : file.Root().children("sound"))
                AddCue(BankOf(sound), "1", {&file, sound}, {});
            for (const pugi::xml_node bank : file.Root().children("bank")) AddCues(BankOf(bank), {&file, bank}, {});
        }
    }

    const std::map<std::string, Bank>& Banks() const { return _banks; }
    const std::set<std::string>& Controls() const { return _controls; }

private:
    using Definitions = std::map<std::string, SoundElement>;

    static void Define(Definitions& definitions, const XmlSource& file, const char* tag) {
        for (const pugi::xml_node node : file.Root().children(tag)) {
            if (!definitions.emplace(node.attribute("id").value(), SoundElement{&file, node}).second)
                file.Fail(node, "the id is used twice");
        }
    }

    Bank& BankOf(pugi::xml_node node) {
        Bank& bank = _banks[node.attribute("name").value()];
        // Several elements may name the same bank; one that asks for a download is enough to make
        // the whole bank one.
        bank.isDownloaded |= node.attribute("download").as_bool();
        return bank;
    }

    /// Adds the cues of a bank, or of a set that `use` brings in.
    void AddCues(Bank& bank, SoundElement source, pugi::xml_node use, size_t nesting = 0) {
        // The bank itself is at nesting 0 and each set adds 1. With two sets, a chain without
        // repeats gets to 2 at most, so 3 means that a set came up again.
        if (nesting > _sets.size()) source.file->Fail(source.node, "the set uses itself");
        for (const pugi::xml_node cue : source.node.children("cue")) {
            // For cues that stand directly in a bank, `use` is an empty node and its attributes
            // read as empty text. Within nested sets, only the innermost `use` gives the prefix
            // and suffix.
            const std::string name = fmt::format("{}{}{}", use.attribute("prefix").value(),
                                                 cue.attribute("name").value(), use.attribute("suffix").value());
            AddCue(bank, name, {source.file, cue}, use);
        }
        for (const pugi::xml_node inner : source.node.children("use")) {
            const auto set = _sets.find(inner.attribute("set").value());
            if (set == _sets.end()) source.file->Fail(inner, "there is no such set");
            AddCues(bank, set->second, inner, nesting + 1);
        }
    }

    void AddCue(Bank& bank, const std::string& name, SoundElement cue, pugi::xml_node use) {
        // `emplace` leaves an existing cue alone, so a second one of the same name is reported
        // instead of replacing it. Each `sound` element adds its cue as "1", so two of them cannot
        // share a bank.
        if (!bank.cues.emplace(name, Performance{cue, use, &_patches}).second)
            cue.file->Fail(cue.node, fmt::format("the bank already has a cue '{}'", name));
        for (const pugi::xml_node layer : cue.node.children("layer"))
            _controls.insert(layer.attribute("control").value());
    }

    // A deque, because elements and definitions point to the files, and adding at its end never
    // moves those already there.
    std::deque<XmlSource> _files;
    Definitions _patches;
    Definitions _sets;
    std::map<std::string, Bank> _banks;
    std::set<std::string> _controls;
};

}  // namespace

CueNames BakeSound(Oven& oven, const fs::path& assets) {
    const Catalogue catalogue(assets / "sound");
    CueNames names;
    for (const auto& [name, bank] : catalogue.Banks()) {
        for (const auto& [cueName, cue] : bank.cues) names[name].insert(cueName);
    }
    // Without banks nothing is emitted, and the sound settings are not even read.
    if (catalogue.Banks().empty()) return names;
    const std::string key =
        nlohmann::json::parse(ReadFile(assets / "resources/Common/SoundSettings.json")).at("decryptKey");
    // The cue's key names its recording in the cache, so the calls made while a bank is built find
    // what the parallel pass stored.
    const auto record = [&](const Performance& cue) {
        return oven.Cached(cue.Key(), [&] { return cue.Record().Serialise(); });
    };

    // All threads fill the cache first, so that putting the banks together is only reading.
    std::vector<const Performance*> cues;
    for (const auto& [name, bank] : catalogue.Banks()) {
        for (const auto& [cueName, cue] : bank.cues) cues.push_back(&cue);
    }
    oven.ForEach(cues.size(), [&](size_t index) { record(*cues[index]); });

    const fs::path packageFolder = kStreamingFolder / "InitialSound";
    DownloadFolder server(oven, "server/sound");
    oven.Emit(packageFolder / "31_sound.acf", nlohmann::json{{"controls", catalogue.Controls()}}.dump());
    oven.Emit(packageFolder / "auth", SoundBank::Authentication(key));
    nlohmann::ordered_json packagedManifest = nlohmann::ordered_json::object();
    std::string packagedList = "31_sound.acf\nauth\n";
    for (const auto& [name, bank] : catalogue.Banks()) {
        // A bank's hash covers the encryption key and each cue's name and key, so a change to any
        // of them gives another hash.
        std::string keys = key;
        for (const auto& [cueName, cue] : bank.cues) keys += cueName + cue.Key();
        // Used for both the server and the package. It collects the recordings anew at each call,
        // since `Build` is given them to move from.
        const auto build = [&] {
            std::map<std::string, std::string> recorded;
            for (const auto& [cueName, cue] : bank.cues) recorded[cueName] = record(cue);
            return SoundBank::Build(std::move(recorded), key);
        };
        const std::string file = name + ".acb";
        nlohmann::ordered_json entry = server.Add(file, Hash(keys), build);
        // The server has had its copy by now; what follows is for packaged banks only.
        if (bank.isDownloaded) continue;
        oven.Emit(packageFolder / file, Hash(keys), build);
        packagedList += file + '\n';
        // Added to the packaged entry alone, after `Add` has returned it.
        entry["uuid"] = file;
        packagedManifest[file] = entry;
    }
    // Last in the list, so that it never names a bank that an interrupted copy has not reached.
    oven.Emit(packageFolder / "Manifest.json", packagedManifest.dump(1));
    packagedList += "Manifest.json\n";
    oven.Emit(packageFolder / "InitialSoundList.txt", packagedList);
    // Comes after the loop, once every bank has been added to the server folder.
    server.EmitManifest();
    return names;
}

}  // namespace veltrune::pack
