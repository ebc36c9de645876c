#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace veltrune {

struct Cue;

struct VoiceSettings {
    float volume = 1;
    bool isPaused = false;
    std::map<std::string, float> controls;
};

/// Adds up the cues that are playing. The game starts and steers them, the device's thread calls `Mix`.
/// There is at most one mixer; without one the game is silent and otherwise the same.
class Mixer {
public:
    Mixer();
    ~Mixer();

    /// Null when there is none.
    static Mixer* Current();

    void Start(uint32_t id, std::shared_ptr<const Cue> cue, bool loop, const VoiceSettings& settings);
    /// Changes, and the stop too, are faded in briefly so that they do not click. An unknown id is ignored.
    void Change(uint32_t id, const VoiceSettings& settings);
    void Stop(uint32_t id);

    /// Fills `samples`, left and right in turn.
    void Mix(std::span<float> samples);

private:
    class Voice;

    std::mutex _mutex;
    std::map<uint32_t, std::unique_ptr<Voice>> _voices;
    std::vector<float> _scratch;
};

}  // namespace veltrune
