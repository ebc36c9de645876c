/*
 * Maps sheet names to sound banks and fetches cues from them for the sources. Initialize has to
 * run before sheets are added, because each bank takes the key when it is opened. Failures to read
 * a bank or a cue are logged and end in a missing sheet or a null cue, not in an exception for the
 * game.
 */
#include "engine/audio/audio_engine.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/scene/template_registry.h"
#include "engine/storage/files.h"

namespace veltrune {

VELTRUNE_COMPONENT(AudioEngine);

void AudioEngine::Initialize(const Settings& settings) {
    _decryptKey = settings.decryptKey;
    // A missing file also counts as a mismatch. It is only a warning, and loading goes on.
    if (files::Read(settings.authenticationFile) != SoundBank::Authentication(_decryptKey)) {
        Log::Warning("The sound banks were not made with this key");
    }
    // A missing or malformed configuration becomes an empty value, which leaves the list of
    // controls empty.
    const Json configuration = ParseJson(files::Read(settings.configurationFile).value_or("")).value_or(Json());
    _controls.clear();
    for (const Json& control : Member(configuration, "controls")) _controls.push_back(TextOf(control));
}

void AudioEngine::AddCueSheet(const std::string& name, const std::filesystem::path& bankFile) {
    std::optional<SoundBank> bank;
    try {
        bank = SoundBank::Open(bankFile, _decryptKey);
    } catch (const std::system_error& error) {
        return Log::Warning("The sound bank {} cannot be read: {}", bankFile.string(), error.code().message());
    }
    if (!bank) return Log::Warning("{} is not a sound bank", bankFile.string());
    // Replacing a bank does not cut off its sounding cues, as voices share ownership of them, but
    // LiveCues no longer lists them.
    _sheets.insert_or_assign(name, std::move(*bank));
}

std::vector<std::string> AudioEngine::CueSheetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bank] : _sheets) names.push_back(name);
    return names;
}

std::vector<std::string> AudioEngine::LiveCues() const {
    std::vector<std::string> names;
    for (const auto& [sheet, bank] : _sheets) {
        for (const std::string& cue : bank.LiveCues()) names.push_back(sheet + "/" + cue);
    }
    return names;
}

std::shared_ptr<const Cue> AudioEngine::FindCue(const std::string& sheetName, const std::string& cueName) {
    // A source with no cue set is ordinary and gets null without a log entry.
    if (sheetName.empty() || cueName.empty()) return nullptr;
    const auto sheet = _sheets.find(sheetName);
    if (sheet == _sheets.end()) {
        Log::Warning("No cue sheet \"{}\"", sheetName);
        return nullptr;
    }
    try {
        std::shared_ptr<const Cue> cue = sheet->second.Find(cueName);
        if (!cue) Log::Error("No cue \"{}\" in the sheet \"{}\"", cueName, sheetName);
        return cue;
    } catch (const std::system_error& error) {
        Log::Warning("The cue \"{}:{}\" cannot be read now: {}", sheetName, cueName, error.what());
        return nullptr;
    } catch (const std::exception& error) {
        Log::Warning("The cue \"{}:{}\" is damaged: {}", sheetName, cueName, error.what());
        return nullptr;
    }
}

}  // namespace veltrune
