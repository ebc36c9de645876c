/*
 * Turns PNG data into premultiplied pixels and back, and makes smaller copies of an image.
 * Decoding goes through an SDL surface in RGBA order and multiplies the colour by alpha; encoding
 * undoes that before SDL_image writes the file into a string. `Blank` allocates the pixels for
 * both decoding and halving, and a failed decode yields nothing where a failed encode throws.
 */
#include "engine/draw/image.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace veltrune {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// The signature takes 8 bytes, then the first chunk's length and type 4 each, so the width starts
// at 16 and the height at 20.
constexpr std::size_t kPngWidthOffset = 16;

int ReadBigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const unsigned char byte : bytes.substr(0, 4)) value = value << 8 | byte;
    // A value of 2^31 or more comes out negative, which `PngSize` turns away together with zero.
    return static_cast<int>(value);
}

}  // namespace

Image Image::Blank(int width, int height, int channels) {
    // The cast comes first so that the whole product is computed as `std::size_t` and cannot
    // overflow an `int`.
    return {width, height, channels, PixelBytes(static_cast<std::size_t>(width) * height * channels)};
}

std::optional<PixelSize> Image::PngSize(std::string_view png) {
    if (!png.starts_with(kPngSignature) || png.size() < kPngWidthOffset + 8) return std::nullopt;
    const PixelSize size{ReadBigEndian(png.substr(kPngWidthOffset)), ReadBigEndian(png.substr(kPngWidthOffset + 4))};
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

void Image::PrepareDecoding() {
    // A local static is initialised once even when several threads arrive together, so repeated
    // calls cost nothing.
    static const bool isReady = (IMG_Init(IMG_INIT_PNG), true);
    static_cast<void>(isReady);
}

std::optional<Image> Image::DecodePng(std::string_view png) {
    const SurfacePtr decoded(IMG_LoadTyped_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1, "PNG"),
                             SDL_FreeSurface);
    if (!decoded) return std::nullopt;
    // Most pictures decode in this order already, and a converted copy would be another block to fill and free.
    const bool isInOrder = decoded->format->format == SDL_PIXELFORMAT_RGBA32;
    const SurfacePtr converted(isInOrder ? nullptr : SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                               SDL_FreeSurface);
    const SDL_Surface* rgba = isInOrder ? decoded.get() : converted.get();
    if (!rgba) return std::nullopt;

    Image image = Blank(rgba->w, rgba->h);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by the pitch, since SDL may pad them beyond four bytes a pixel.
        const std::uint8_t* from = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::uint8_t* to = image.At(0, y);
        for (int x = 0; x < image.width; ++x, from += 4, to += 4) {
            // Adding 127 rounds to the nearest: 100 at alpha 129 becomes 51 where plain division
            // gives 50. Opaque pixels keep their exact colour.
            for (int channel = 0; channel < 3; ++channel) to[channel] = (from[channel] * from[3] + 127) / 255;
            to[3] = from[3];
        }
    }
    return image;
}

std::string Image::EncodePng() const {
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(width) * height * 4);
    // With one channel the step is 0, so every read below hits the coverage byte: it becomes the
    // alpha, and the colour comes out as 255, white.
    const int step = channels == 4 ? 1 : 0;
    for (std::size_t i = 0; i < straight.size() / 4; ++i) {
        const std::uint8_t* from = &pixels[i * channels];
        // Added light has colour without alpha, which a PNG can only show by covering a little.
        const int alpha = std::max({from[0], from[step], from[2 * step], from[3 * step]});
        if (alpha == 0) continue;
        // Alpha is the largest of the four values, so no quotient passes 255. Light of (80, 40, 0)
        // without alpha is written as (255, 127, 0) at alpha 80.
        for (int channel = 0; channel < 3; ++channel) straight[i * 4 + channel] = from[channel * step] * 255 / alpha;
        straight[i * 4 + 3] = alpha;
    }

    // The surface borrows the memory of `straight` instead of copying it, so the vector has to
    // outlive it.
    const SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    std::string png;
    SDL_RWops sink{};
    sink.hidden.unknown.data1 = &png;
    sink.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    // The 0 tells SDL_image not to close the sink, which lives on the stack.
    if (!surface || IMG_SavePNG_RW(surface.get(), &sink, 0) != 0) {
        throw std::runtime_error(std::string("cannot encode a PNG: ") + SDL_GetError());
    }
    return png;
}

Image Image::Halved() const {
    Image half = Blank(std::max(1, width / 2), std::max(1, height / 2), channels);
    // Where each pixel of the half samples the whole, along one side: the two neighbours, and the weight of the
    // second in 256ths, as the rasteriser's filtering keeps it.
    struct Tap {
        int first;
        int second;
        int weight;
    };
    const auto taps = [](int whole, int halved) {
        std::vector<Tap> result(halved);
        const double step = static_cast<double>(whole) / halved;
        for (int i = 0; i < halved; ++i) {
            // Pixel centres lie at half positions, hence the two halves. Going from 5 to 2 pixels,
            // the first samples at 0.75 (pixels 0 and 1, weight 192) and the second at 3.25
            // (pixels 3 and 4, weight 64). A side of 1 samples its only pixel twice with weight 0.
            const double at = std::max(0.0, (i + 0.5) * step - 0.5);
            const int first = std::min(static_cast<int>(at), whole - 1);
            result[i] = {first, std::min(first + 1, whole - 1), static_cast<int>(std::round((at - first) * 256))};
        }
        return result;
    };
    // Rounded to the nearest, halves up.
    const auto mix = [](int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); };
    const std::vector<Tap> across = taps(width, half.width);
    const std::vector<Tap> up = taps(height, half.height);
    for (int y = 0; y < half.height; ++y) {
        const Tap& row = up[y];
        for (int x = 0; x < half.width; ++x) {
            const Tap& column = across[x];
            // `low` is the row with the smaller index, which is nearer the top of the picture.
            const std::uint8_t* low[2] = {At(column.first, row.first), At(column.second, row.first)};
            const std::uint8_t* high[2] = {At(column.first, row.second), At(column.second, row.second)};
            std::uint8_t* pixel = half.At(x, y);
            for (int channel = 0; channel < channels; ++channel) {
                // Premultiplied colours can be mixed channel by channel, as a transparent pixel
                // then adds no colour of its own.
                const int bottom = mix(low[0][channel], low[1][channel], column.weight);
                const int top = mix(high[0][channel], high[1][channel], column.weight);
                pixel[channel] = static_cast<std::uint8_t>(mix(bottom, top, row.weight));
            }
        }
    }
    return half;
}

}  // namespace veltrune
