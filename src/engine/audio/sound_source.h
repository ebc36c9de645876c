#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace veltrune {

class AudioEngine;

/// Plays cues, any number at once. Its status goes by the frame clock, so it is the same with and without a device.
class SoundSource : public Component {
public:
    enum class Status { kStop, kPreparing, kPlaying, kPlayEnd, kError };

    const std::string& CueSheet() const { return _cueSheet; }
    const std::string& CueName() const { return _cueName; }
    /// What the next `Play` plays.
    void SetCue(std::string cueSheet, std::string cueName);
    bool IsLoop() const { return _isLoop; }
    void SetLoop(bool loop) { _isLoop = loop; }

    /// Adds a playback and returns its id, or 0 if the cue cannot be had.
    uint32_t Play(AudioEngine& engine);
    /// `kPlayEnd` lasts until the next `Play` or `Stop`.
    Status GetStatus() const { return _status; }
    void Stop();
    void SetPaused(bool paused);
    bool IsPaused() const { return _settings.isPaused; }
    /// These ignore an id that is not of this source.
    void StopPlayback(uint32_t id);
    void SetPlaybackPaused(uint32_t id, bool paused);

    float Volume() const { return _settings.volume; }
    void SetVolume(float volume);
    float Control(const std::string& name) const;
    void SetControl(const std::string& name, float value);

    void OnUpdate() override;
    void OnDestroy() override { Stop(); }

private:
    struct Playback {
        uint32_t id = 0;
        double secondsLeft = 0;
        bool isPaused = false;
    };

    void TellMixer() const;

    std::string _cueSheet;
    std::string _cueName;
    bool _isLoop = false;
    Status _status = Status::kStop;
    VoiceSettings _settings;
    std::vector<Playback> _playbacks;
};

}  // namespace veltrune
