#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/pixel_blocks.h"

namespace veltrune {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

/// Pixels in memory, top row first: premultiplied RGBA, or one coverage byte each (white, for glyphs).
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    PixelBytes pixels;

    static Image Blank(int width, int height, int channels = 4);
    /// Reads the size from a PNG's header without decoding it.
    static std::optional<PixelSize> PngSize(std::string_view png);
    static std::optional<Image> DecodePng(std::string_view png);
    /// Sets the PNG decoder up, which must be done once before threads decode side by side.
    static void PrepareDecoding();
    std::string EncodePng() const;
    /// The next smaller size of a mipmap chain, made as the device would: each side halved and rounded down (never
    /// below 1), every pixel sampled between the four source pixels nearest to its centre.
    Image Halved() const;

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
};

}  // namespace veltrune
