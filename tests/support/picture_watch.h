#pragma once

#include "engine/draw/capture.h"
#include "engine/draw/scene_painter.h"
#include "engine/draw/shown_picture.h"

namespace veltrune {

/// Compares the screen's pictures frame by frame, as a window does to decide what to draw again.
class PictureWatch {
public:
    /// Whether the screen would now show other pixels than it did when last asked.
    bool HasChanged() {
        const DrawList& list = _painter.PaintScreen(kScreenshotSize);
        const bool isChanged = !_shown.ChangedAreas(list).empty();
        _shown.Remember(list);
        return isChanged;
    }

private:
    ScenePainter _painter;
    ShownPicture _shown;
};

}  // namespace veltrune
