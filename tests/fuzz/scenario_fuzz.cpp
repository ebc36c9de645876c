// A downloaded scenario script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/text.h"
#include "scenes/story/scenario/scenario_data.h"

using namespace veltrune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)ScenarioData::ReadXml({reinterpret_cast<const char*>(data), size});
    } catch (const FormatError&) {
        // The scenario manager logs it and plays nothing.
    }
    return 0;
}
