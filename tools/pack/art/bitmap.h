#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrune::pack {

/// RGBA pixels with straight alpha, top row first.
class Bitmap {
public:
    using Pixel = std::array<uint8_t, 4>;

    Bitmap(int width, int height) : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height) {}
    static Bitmap FromSvg(const std::string& svg, int width, int height);
    static Bitmap FromPng(const std::string& png);
    std::string ToPng() const;

    Pixel& At(int x, int y) { return _pixels[y * _width + x]; }
    const Pixel& At(int x, int y) const { return _pixels[y * _width + x]; }
    /// Copies `source` to (x, y) and repeats its edge once all round.
    void PasteWithRim(const Bitmap& source, int x, int y);

private:
    void BleedColors();

    int _width;
    int _height;
    std::vector<Pixel> _pixels;
};

}  // namespace veltrune::pack
