/*
 * Parses hex colour codes channel by channel, giving white for whatever does not fit.
 */
#include "framework/color_utils.h"

#include <charconv>

namespace veltrune {

Color ColorUtils::MakeColorFromColorCode(std::string_view code) {
    const bool isShort = code.size() == 3 || code.size() == 4;
    if (!isShort && code.size() != 6 && code.size() != 8) return Color::White();

    const size_t width = isShort ? 1 : 2;
    // Alpha stays 255 when the code has only three channels.
    unsigned channels[] = {255, 255, 255, 255};
    for (size_t i = 0; i < code.size() / width; ++i) {
        const char* first = code.data() + i * width;
        // Parsing must use up the whole group: "1g" stops at the "g" and gives white.
        if (std::from_chars(first, first + width, channels[i], 16).ptr != first + width) return Color::White();
        // Doubles the digit: 8 becomes 0x88, f becomes 0xff.
        if (isShort) channels[i] *= 0x11;
    }
    return Color::Bytes(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace veltrune
