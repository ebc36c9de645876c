#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/bundle_file.h"

namespace veltrune {

/// All sound is stereo at this rate.
inline constexpr int kSampleRate = 44100;

/// One recording of a cue. A cue's layers are equally long and play in step.
struct CueLayer {
    /// Ogg Vorbis.
    std::string data;
    /// Empty for a layer that always sounds. Otherwise it sounds while this control parameter is near `controlValue`.
    std::string control;
    float controlValue = 0;
};

struct Cue {
    int64_t frames = 0;
    /// Where the cue goes on after its last frame, if it loops by itself.
    std::optional<int64_t> loopStart;
    std::vector<CueLayer> layers;

    std::string Serialise() const;
    /// Throws for anything but what `Serialise` made.
    static Cue Parse(std::string_view bytes);
};

/// A file of named cues: a bundle whose assets are encrypted one by one.
class SoundBank {
public:
    /// Nothing if the file is missing or is no bank.
    static std::optional<SoundBank> Open(const std::filesystem::path& path, std::string_view key);
    /// The bytes of a bank of serialised cues, by name.
    static std::string Build(std::map<std::string, std::string> cues, std::string_view key);
    /// What the authentication file holds, by which a wrong key is told from a damaged bank.
    static std::string Authentication(std::string_view key);

    std::vector<std::string> CueNames() const { return _file.Names(); }
    /// Null if there is no such cue. Throws if it is damaged, or `std::system_error` if its file has gone. A cue is
    /// shared while anyone holds it, as a voice does while it sounds; once let go it is freed and read again from the
    /// file next time, so that the music of every field and the lines of every leader ever heard do not stay in memory
    /// for good.
    std::shared_ptr<const Cue> Find(const std::string& name);
    /// The names of the cues still in memory.
    std::vector<std::string> LiveCues() const;

private:
    SoundBank(BundleFile file, std::string cipherKey) : _file(std::move(file)), _cipherKey(std::move(cipherKey)) {}

    BundleFile _file;
    std::string _cipherKey;
    std::map<std::string, std::weak_ptr<const Cue>> _loaded;
};

}  // namespace veltrune
