/*
 * Plays one chosen cue, possibly several times at once, and keeps a countdown for each playback
 * apart from the mixer. The countdown alone decides the status, so a source behaves alike with or
 * without a sound device. Settings belong to the source and are sent again to each of its voices
 * when they change.
 */
#include "engine/audio/sound_source.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_engine.h"
#include "engine/core/time.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

/// Beyond this the oldest playback makes room, so that a burst of effects neither deafens nor starves the device.
constexpr size_t kMaxPlaybacks = 12;

// Shared by the sources because the one mixer finds voices by id alone. The first id is 1, which
// leaves 0 for a Play that started nothing.
uint32_t lastPlaybackId = 0;

}  // namespace

VELTRUNE_COMPONENT(SoundSource);

void SoundSource::SetCue(std::string cueSheet, std::string cueName) {
    _cueSheet = std::move(cueSheet);
    _cueName = std::move(cueName);
}

uint32_t SoundSource::Play(AudioEngine& engine) {
    const std::shared_ptr<const Cue> cue = engine.FindCue(_cueSheet, _cueName);
    if (!cue) {
        // A failed start does not hide that earlier playbacks are still running.
        if (_playbacks.empty()) _status = Status::kError;
        return 0;
    }
    // New playbacks go to the back, so the front is the oldest. Only this method adds, one at a
    // time, so the count cannot skip past the limit.
    if (_playbacks.size() == kMaxPlaybacks) StopPlayback(_playbacks.front().id);
    const bool isEndless = _isLoop || cue->loopStart;
    const uint32_t id = ++lastPlaybackId;
    // A cue of 88200 frames lasts 2 seconds. Infinity stays infinite however much is subtracted,
    // so an endless playback ends only when stopped.
    _playbacks.push_back(
        {id, isEndless ? std::numeric_limits<double>::infinity() : static_cast<double>(cue->frames) / kSampleRate});
    _status = Status::kPlaying;
    if (Mixer* mixer = Mixer::Current()) mixer->Start(id, cue, _isLoop, _settings);
    return id;
}

void SoundSource::Stop() {
    while (!_playbacks.empty()) StopPlayback(_playbacks.back().id);
    _status = Status::kStop;
}

// The id is passed by value on purpose: callers take it from the very entry that is erased here.
void SoundSource::StopPlayback(uint32_t id) {
    if (std::erase_if(_playbacks, [&](const Playback& playback) { return playback.id == id; }) == 0) return;
    if (_playbacks.empty()) _status = Status::kStop;
    // The mixer fades the voice out by itself after the entry here is gone.
    if (Mixer* mixer = Mixer::Current()) mixer->Stop(id);
}

void SoundSource::SetPaused(bool paused) {
    _settings.isPaused = paused;
    TellMixer();
}

void SoundSource::SetPlaybackPaused(uint32_t id, bool paused) {
    const auto playback = std::ranges::find(_playbacks, id, &Playback::id);
    if (playback == _playbacks.end()) return;
    playback->isPaused = paused;
    TellMixer();
}

void SoundSource::SetVolume(float volume) {
    _settings.volume = std::clamp(volume, 0.0f, 1.0f);
    TellMixer();
}

float SoundSource::Control(const std::string& name) const {
    const auto found = _settings.controls.find(name);
    return found == _settings.controls.end() ? 0 : found->second;
}

void SoundSource::SetControl(const std::string& name, float value) {
    _settings.controls[name] = value;
    TellMixer();
}

void SoundSource::OnUpdate() {
    if (_playbacks.empty() || _settings.isPaused) return;
    for (Playback& playback : _playbacks) {
        // Unscaled time, because the mixer plays at its own pace whatever the game's time scale.
        if (!playback.isPaused) playback.secondsLeft -= Time::UnscaledDeltaTime();
    }
    std::erase_if(_playbacks, [](const Playback& playback) { return playback.secondsLeft <= 0; });
    // Running out is told apart from being stopped, which gives kStop. The mixer need not be told,
    // as a voice ends at its last frame.
    if (_playbacks.empty()) _status = Status::kPlayEnd;
}

void SoundSource::TellMixer() const {
    Mixer* mixer = Mixer::Current();
    if (!mixer) return;
    VoiceSettings settings = _settings;
    for (const Playback& playback : _playbacks) {
        // Either pause is enough to silence a playback, so lifting the source's pause leaves one
        // that was paused singly as it is.
        settings.isPaused = _settings.isPaused || playback.isPaused;
        mixer->Change(playback.id, settings);
    }
}

}  // namespace veltrune
