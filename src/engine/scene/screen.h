#pragma once

#include "engine/base/math.h"

namespace veltrune {

/// The logical screen, in whose pixels cameras and the pointer work: origin at the bottom left, y up. The window
/// shows it scaled and letterboxed.
class Screen {
public:
    static constexpr int kDefaultWidth = 1440;
    static constexpr int kDefaultHeight = 1920;

    static int Width() { return _width; }
    static int Height() { return _height; }
    static Vec2 Size() { return Vec2(_width, _height); }
    static float Aspect() { return Size().x / Size().y; }
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }
    /// Pixels of the window to one of the logical screen, as the window last showed it; 1 without a window.
    static float ShownScale() { return _shownScale; }
    static void SetShownScale(float scale) { _shownScale = scale; }

private:
    static inline int _width = kDefaultWidth;
    static inline int _height = kDefaultHeight;
    static inline float _shownScale = 1;
};

}  // namespace veltrune
