#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/draw/draw_list.h"
#include "engine/runtime/runtime.h"

namespace veltrune {

/// The largest rectangle of the logical screen's shape that fits in the middle of a window.
PixelRect Letterbox(PixelSize window);

/// The game's window: it shows the logical screen, scaled and letterboxed, and feeds the mouse and keyboard to `Input`.
/// Losing the focus or being hidden is no pause.
class Window final : public Host {
public:
    /// Without a size it takes the screen's shape and fits the display. Throws, with one line for the player, when
    /// there is no display or no OpenGL ES 3.
    explicit Window(const std::string& title, std::optional<PixelSize> size = std::nullopt);
    ~Window() override;

    void PumpEvents() override;
    /// Draws only when the picture differs from the one on screen, or the window may have lost it.
    void Present() override;
    /// How many pictures the window has drawn: frames that showed nothing new are not counted.
    int DrawnFrames() const;
    /// The pixels drawn for those pictures, of the letterboxed view: a picture drawn in part counts only its areas.
    std::int64_t DrawnPixels() const;

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace veltrune
