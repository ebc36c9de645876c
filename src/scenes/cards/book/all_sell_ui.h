#pragma once

#include "framework/widget/widget_base.h"

namespace veltrune {

/// Previews the ether that the copies beyond the third would bring, and sells them.
class AllSellUI : public WidgetBase {
public:
    static bool HasSurplus();

    void SetAllSellCallback(Action callback) { _allSellCallback = std::move(callback); }
    void CloseButtonCallback(Action callback);
    /// Showing it counts afresh.
    void SetEnabled(bool enable);
    void OnCreate() override;

private:
    void CalcCreatePoint();
    void AllSellCallback();

    Action _allSellCallback;
};

}  // namespace veltrune
