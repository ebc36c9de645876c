#pragma once

#include <string_view>

#include "engine/base/math.h"

namespace veltrune::ColorUtils {

constexpr Color MakeColorFromRGB(int r, int g, int b) { return Color::Bytes(r, g, b); }
constexpr Color MakeColorFromRGBA(int r, int g, int b, int a) { return Color::Bytes(r, g, b, a); }
/// From an HTML hex colour without its "#", of 3, 4, 6 or 8 digits. Anything else gives white.
Color MakeColorFromColorCode(std::string_view code);

}  // namespace veltrune::ColorUtils
