#pragma once

#include <string>

#include "framework/widget/widget_base.h"

namespace veltrune {

/// One line of a prebuilt deck's card list.
class CardListCell : public WidgetBase {
public:
    static Ref<CardListCell> Create(const std::string& info, Ref<Object> parent);
    void Init(const std::string& info) { ReplaceTextString("Label", info); }
};

}  // namespace veltrune
