// A downloaded asset bundle or sound bank, as whatever bytes reached the data folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/sound_bank.h"
#include "engine/resources/bundle_file.h"

using namespace veltrune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("veltrune-bundle-fuzz-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);

    if (const std::optional<BundleFile> bundle = BundleFile::Open(path)) {
        for (const std::string& name : bundle->Names()) (void)bundle->Read(name);
    }
    if (std::optional<SoundBank> bank = SoundBank::Open(path, "fuzz")) {
        for (const std::string& name : bank->CueNames()) {
            try {
                (void)bank->Find(name);
            } catch (const std::exception&) {
                // A damaged cue throws, as its callers expect.
            }
        }
    }
    return 0;
}
