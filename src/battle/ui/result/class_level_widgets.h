#pragma once

#include <cstdint>

#include "framework/widget/widget_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// A class's emblem with a level on it.
class ClassLevelIcon : public WidgetBase {
public:
    static Ref<ClassLevelIcon> Create(CardClass cls, uint32_t level, int iconBaseDepth, Ref<Object> parent);

    void SetLevel(uint32_t level) { ReplaceTextString("Label", level); }
};

/// How far the player is from a class's next level, 760 by 130 units. It is made under the UI root.
class ClassLevelGauge : public WidgetBase {
public:
    static Ref<ClassLevelGauge> Create(CardClass cls, int addDepth);

private:
    void Init(CardClass cls, int addDepth);
};

}  // namespace veltrune
