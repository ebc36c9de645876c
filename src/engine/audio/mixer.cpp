/*
 * Mixes the playing voices into one stereo buffer on the audio thread, while the game thread
 * starts and steers them under the same mutex. Each Voice keeps its own position in a cue and
 * decodes the layers that can be heard. Changes only set targets; the gains move towards them
 * frame by frame during Mix. Voices that have ended are dropped after each pass, and the sum is
 * limited last.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/audio/sound_bank.h"
#include "engine/audio/vorbis_stream.h"

namespace veltrune {
namespace {

/// The most that a gain changes in one frame of sound.
constexpr float kVolumeStep = 1 / (0.04f * kSampleRate);
// A layer takes 1.5 seconds, or 66150 frames, to go from silent to full; a volume change takes at
// most 0.04 seconds, or 1764 frames.
constexpr float kLayerStep = 1 / (1.5f * kSampleRate);
/// How far a control parameter may be from a layer's value before the layer is silent.
constexpr float kLayerReach = 0.1f;
/// Above this, many loud sounds at once are squeezed rather than clipped.
constexpr float kKnee = 0.7f;

Mixer* currentMixer = nullptr;

float Approach(float value, float target, float step) { return std::clamp(target, value - step, value + step); }

float Limit(float sample) {
    const float excess = std::abs(sample) - kKnee;
    return excess <= 0 ? sample : std::copysign(kKnee + (1 - kKnee) * std::tanh(excess / (1 - kKnee)), sample);
}

// The gain falls off linearly on both sides of the layer's value: with controlValue 0.5, a
// parameter at 0.55 gives 0.5 and one at 0.6 gives 0. A parameter that was never set counts as 0.
float LayerGain(const CueLayer& layer, const VoiceSettings& settings) {
    if (layer.control.empty()) return 1;
    const auto control = settings.controls.find(layer.control);
    const float value = control == settings.controls.end() ? 0 : control->second;
    return std::max(0.0f, 1 - std::abs(value - layer.controlValue) / kLayerReach);
}

}  // namespace

class Mixer::Voice {
public:
    Voice(std::shared_ptr<const Cue> cue, bool loop, const VoiceSettings& settings)
        : _cue(std::move(cue)), _loopStart(_cue->loopStart), _settings(settings), _volume(TargetVolume()) {
        // The loop flag makes a plain cue start over from the beginning. A cue with its own loop
        // point keeps that, and repeats even without the flag.
        if (loop && !_loopStart) _loopStart = 0;
        for (const CueLayer& layer : _cue->layers) {
            _streams.emplace_back(layer.data);
            _layerGains.push_back(LayerGain(layer, settings));
        }
    }

    void Change(const VoiceSettings& settings) { _settings = settings; }
    void Stop() { _isStopping = true; }
    // A looping voice never rests on the last frame, as AddTo moves it back, so it ends only by
    // being stopped and fading to 0.
    bool IsOver() const { return _frame == _cue->frames || (_isStopping && _volume == 0); }

    // Works in stretches that end at the buffer's or the cue's end. With 500 frames left of a
    // looping cue and 1024 wanted, it adds 500, jumps to the loop point and adds 524 more. A
    // paused voice plays on until its fade reaches 0 and then holds its position.
    void AddTo(std::span<float> samples, std::span<float> scratch) {
        while (!samples.empty() && !IsOver() && !(_settings.isPaused && _volume == 0)) {
            const int64_t count = std::min<int64_t>(std::ssize(samples) / 2, _cue->frames - _frame);
            for (size_t layer = 0; layer < _streams.size(); ++layer) AddLayer(layer, samples, scratch.first(2 * count));
            // Moved once, after the layers: each layer ramps a copy from the same start, so they
            // all get the same fade.
            _volume = Approach(_volume, TargetVolume(), kVolumeStep * static_cast<float>(count));
            samples = samples.subspan(2 * count);
            _frame += count;
            if (_frame == _cue->frames && _loopStart) _frame = *_loopStart;
        }
    }

private:
    float TargetVolume() const { return _isStopping || _settings.isPaused ? 0 : _settings.volume; }

    void AddLayer(size_t layer, std::span<float> samples, std::span<float> decoded) {
        const float targetGain = LayerGain(_cue->layers[layer], _settings);
        float& gain = _layerGains[layer];
        // A silent layer is not decoded. It comes back in step because the frame is passed with
        // each read.
        if (gain == 0 && targetGain == 0) return;
        _streams[layer].Read(_frame, decoded);
        float volume = _volume;
        for (size_t i = 0; i < decoded.size(); i += 2) {
            volume = Approach(volume, TargetVolume(), kVolumeStep);
            gain = Approach(gain, targetGain, kLayerStep);
            samples[i] += decoded[i] * volume * gain;
            samples[i + 1] += decoded[i + 1] * volume * gain;
        }
    }

    std::shared_ptr<const Cue> _cue;
    std::optional<int64_t> _loopStart;
    VoiceSettings _settings;
    bool _isStopping = false;
    // Has to be declared after _settings and _isStopping: the constructor sets it through
    // TargetVolume, which reads both.
    float _volume;
    int64_t _frame = 0;
    std::deque<VorbisStream> _streams;
    std::vector<float> _layerGains;
};

Mixer::Mixer() { currentMixer = this; }

Mixer::~Mixer() { currentMixer = nullptr; }

Mixer* Mixer::Current() { return currentMixer; }

void Mixer::Start(uint32_t id, std::shared_ptr<const Cue> cue, bool loop, const VoiceSettings& settings) {
    // Built before the lock is taken, so that setting up the decoders does not hold up the audio
    // thread.
    auto voice = std::make_unique<Voice>(std::move(cue), loop, settings);
    const std::scoped_lock lock(_mutex);
    _voices[id] = std::move(voice);
}

void Mixer::Change(uint32_t id, const VoiceSettings& settings) {
    const std::scoped_lock lock(_mutex);
    if (const auto found = _voices.find(id); found != _voices.end()) found->second->Change(settings);
}

void Mixer::Stop(uint32_t id) {
    const std::scoped_lock lock(_mutex);
    if (const auto found = _voices.find(id); found != _voices.end()) found->second->Stop();
}

void Mixer::Mix(std::span<float> samples) {
    const std::scoped_lock lock(_mutex);
    std::ranges::fill(samples, 0.0f);
    _scratch.resize(samples.size());
    for (const auto& [id, voice] : _voices) voice->AddTo(samples, _scratch);
    // Dropping a voice also gives up its share of the cue, which may free it.
    std::erase_if(_voices, [](const auto& entry) { return entry.second->IsOver(); });
    std::ranges::transform(samples, samples.begin(), Limit);
}

}  // namespace veltrune
