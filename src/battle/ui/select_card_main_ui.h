#pragma once

#include "framework/widget/widget_base.h"

namespace veltrune {

/// Lies behind the options of a choose-one card. Its owner destroys it.
class SelectCardMainUI : public WidgetBase {
public:
    static Ref<SelectCardMainUI> Create();
};

}  // namespace veltrune
