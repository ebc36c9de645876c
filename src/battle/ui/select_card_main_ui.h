#pragma once

#include "framework/widget/widget_base.h"

namespace veltrune {

// TODO: make the overlay.
class SelectCardMainUI : public WidgetBase {
public:
    static Ref<SelectCardMainUI> Create() { return nullptr; }
};

}  // namespace veltrune
