#pragma once

#include "framework/widget/widget_base.h"

namespace veltrune {

/// The base of a scene's main view. Under a header, it lines up "Title", "BackButton" and "DescriptionButton".
class SceneMainUIBase : public WidgetBase {
protected:
    bool Init() override;
};

}  // namespace veltrune
