#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/draw/image.h"
#include "support/ui_driver.h"

namespace veltrune {

/// The pixels of `area` (UI units) in which two pictures of the screen differ by more than a shade.
int DifferingPixels(const Image& one, const Image& other, Rect area);

/// Watches every frame that a driver steps while it lives, for a screen or a part of one that is drawn bare for a
/// moment while it is being built. With VELTRUNE_SHOTS set each frame's picture is saved too, as VELTRUNE_SHOT_WINDOW
/// says.
class FrameFilm {
public:
    static constexpr Rect kWholeScreen{-720, -960, 1440, 1920};

    /// `area` is in UI units.
    FrameFilm(UiDriver& driver, std::string name, Rect area = kWholeScreen);
    ~FrameFilm();
    FrameFilm(const FrameFilm&) = delete;
    FrameFilm& operator=(const FrameFilm&) = delete;

    /// How much each frame drew in the area: the pixels that stand out from its commonest colour.
    const std::vector<int>& Ink() const { return _ink; }
    /// The first of up to three frames that are bare between two filled ones: each with under a quarter of the ink of
    /// the frames just before and after them.
    std::optional<std::size_t> BareFrame() const;
    /// The ink of each frame, for a failure's message.
    std::string Describe() const;

private:
    void Record();

    UiDriver& _driver;
    std::string _name;
    Rect _area;
    std::vector<int> _ink;
};

}  // namespace veltrune
