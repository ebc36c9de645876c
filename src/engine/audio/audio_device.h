#pragma once

#include <cstdint>
#include <optional>

#include "engine/audio/mixer.h"

namespace veltrune {

/// Makes the game heard for as long as it lives. Where there is no device it does nothing.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();

private:
    bool _isInitialised = false;
    uint32_t _device = 0;
    std::optional<Mixer> _mixer;
};

}  // namespace veltrune
