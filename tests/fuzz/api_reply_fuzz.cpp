// The body of an API reply, before its signature is checked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/text.h"
#include "net/reply_envelope.h"

using namespace veltrune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)ReplyEnvelope::Read({reinterpret_cast<const char*>(data), size});
    } catch (const FormatError&) {
        // The sending worker catches it and fails the call.
    }
    return 0;
}
