// The record of one cue, as a sound bank holds it once decrypted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/sound_bank.h"

using namespace veltrune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const Cue cue = Cue::Parse({reinterpret_cast<const char*>(data), size});
        // What is read back must serialise again.
        (void)cue.Serialise();
    } catch (const std::exception&) {
        // Anything but a cue record throws, as `Find` documents.
    }
    return 0;
}
