/*
 * Opens the default output through SDL and lets SDL's audio thread pull sound from a Mixer owned
 * here. If that fails, the mixer is removed again, so Mixer::Current returns null and callers go
 * on silently.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/audio/sound_bank.h"
#include "engine/base/log.h"

namespace veltrune {
namespace {

constexpr int kBufferFrames = 1024;

void Fill(void* mixer, Uint8* buffer, int size) {
    // SDL counts bytes: 1024 stereo frames are 8192 bytes, hence 2048 floats.
    static_cast<Mixer*>(mixer)->Mix({reinterpret_cast<float*>(buffer), size / sizeof(float)});
}

}  // namespace

AudioDevice::AudioDevice() : _isInitialised(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    const SDL_AudioSpec wanted{.freq = kSampleRate,
                               .format = AUDIO_F32SYS,
                               .channels = 2,
                               .samples = kBufferFrames,
                               .callback = Fill,
                               .userdata = &_mixer.emplace()};
    if (_isInitialised) _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (_device == 0) {
        Log::Warning("No sound: {}", SDL_GetError());
        _mixer.reset();
        return;
    }
    // SDL opens devices paused; the callback runs only from here on.
    SDL_PauseAudioDevice(_device, 0);
}

AudioDevice::~AudioDevice() {
    // Closed before the mixer member is destroyed, since the callback uses it.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_isInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace veltrune
