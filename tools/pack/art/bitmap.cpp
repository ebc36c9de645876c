/*
 * Draws SVG through librsvg and cairo, and reads and writes PNG through libpng. FromSvg turns
 * cairo's premultiplied pixels into straight RGBA, the form in which the PNG functions and
 * PasteWithRim handle them too. A failure reported by librsvg or libpng is thrown as a runtime
 * error with the library's own message.
 */
#include "pack/art/bitmap.h"

#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace veltrune::pack {
namespace {

template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* pointer, void (*release)(T*)) {
    return {pointer, release};
}

// The exception copies the message before the temporary owner frees the error at the end of the
// expression.
[[noreturn]] void Fail(GError* error) { throw std::runtime_error(Own(error, g_error_free)->message); }

Bitmap::Pixel Unpremultiply(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (alpha == 0) return {};
    const auto channel = [&](int shift) {
        // Adding half of alpha rounds to the nearest value: 64 at alpha 128 gives (64 * 255 + 64)
        // / 128 = 128.
        return static_cast<uint8_t>(((argb >> shift & 0xff) * 255 + alpha / 2) / alpha);
    };
    return {channel(16), channel(8), channel(0), static_cast<uint8_t>(alpha)};
}

}  // namespace

Bitmap Bitmap::FromSvg(const std::string& svg, int width, int height) {
    GError* error = nullptr;
    const auto handle =
        Own<RsvgHandle>(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
                        [](RsvgHandle* owned) { g_object_unref(owned); });
    if (!handle) Fail(error);
    const auto surface = Own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    const auto context = Own(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error)) Fail(error);
    cairo_surface_flush(surface.get());

    Bitmap bitmap(width, height);
    const auto* argb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()));
    // An ARGB32 row is exactly four bytes per pixel with no padding, so the surface can be read as
    // one run.
    std::transform(argb, argb + bitmap._pixels.size(), bitmap._pixels.begin(), Unpremultiply);
    bitmap.BleedColors();
    return bitmap;
}

/// Linear filtering mixes in the colour of clear pixels too; left black, they would darken every outline.
void Bitmap::BleedColors() {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (At(x, y)[3] != 0) continue;
            Pixel strongest{};
            for (int row = std::max(y - 1, 0); row <= std::min(y + 1, _height - 1); ++row) {
                for (int column = std::max(x - 1, 0); column <= std::min(x + 1, _width - 1); ++column) {
                    if (At(column, row)[3] > strongest[3]) strongest = At(column, row);
                }
            }
            // Alpha stays 0, so a pixel filled here is not taken as a source by its neighbours
            // later in the pass, and colour spreads by one pixel at most.
            At(x, y) = {strongest[0], strongest[1], strongest[2], 0};
        }
    }
}

Bitmap Bitmap::FromPng(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) throw std::runtime_error(image.message);
    // Set between the two calls, because the first fills in the file's own format; this makes the
    // second convert to the four bytes that Pixel holds.
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, bitmap._pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    return bitmap;
}

std::string Bitmap::ToPng() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = _width;
    image.height = _height;
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // This is an upper bound; the write call puts the real length in its place, and the resize
    // drops the rest.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, _pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    png.resize(size);
    return png;
}

void Bitmap::PasteWithRim(const Bitmap& source, int x, int y) {
    // Both loops run one step past each edge and the clamp repeats the nearest pixel, so a 10 by
    // 10 source fills 12 by 12. That area must lie inside this bitmap, since At checks no bounds.
    for (int row = -1; row <= source._height; ++row) {
        for (int column = -1; column <= source._width; ++column) {
            At(x + column, y + row) =
                source.At(std::clamp(column, 0, source._width - 1), std::clamp(row, 0, source._height - 1));
        }
    }
}

}  // namespace veltrune::pack
