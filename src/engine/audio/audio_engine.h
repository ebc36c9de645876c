#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"
#include "engine/core/component.h"

namespace veltrune {

/// Knows the cue sheets that sources play from.
class AudioEngine : public Component {
public:
    struct Settings {
        std::filesystem::path configurationFile;
        std::filesystem::path authenticationFile;
        std::string decryptKey;
    };

    void Initialize(const Settings& settings);

    /// Replaces a sheet of the same name. A file that is no bank is logged and left out.
    void AddCueSheet(const std::string& name, const std::filesystem::path& bankFile);
    void RemoveCueSheet(const std::string& name) { _sheets.erase(name); }
    std::vector<std::string> CueSheetNames() const;
    /// "Sheet/Cue" for each cue still in memory.
    std::vector<std::string> LiveCues() const;

    /// Null when it cannot be had. A cue that its sheet lacks is an error; a sheet may just not be downloaded yet.
    std::shared_ptr<const Cue> FindCue(const std::string& sheetName, const std::string& cueName);
    /// The name of the control parameter with that number, or the empty text.
    std::string ControlName(size_t number) const { return number < _controls.size() ? _controls[number] : ""; }

private:
    std::string _decryptKey;
    std::vector<std::string> _controls;
    std::map<std::string, SoundBank> _sheets;
};

}  // namespace veltrune
