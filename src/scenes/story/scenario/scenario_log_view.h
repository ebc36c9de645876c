#pragma once

#include <string>
#include <vector>

#include "framework/widget/widget_base.h"

namespace veltrune {

class ScrollView;

/// The backlog: every message of the running scenario, the newest at the bottom.
class ScenarioLogView : public WidgetBase {
public:
    /// Closed.
    static Ref<ScenarioLogView> Create();

    void CreateLogCell(const std::string& speaker, const std::string& message);
    void Open();
    void Close();

private:
    void Setup();
    void OnOpen();
    void OnClose();
    void ShowNewest();

    std::vector<SceneObject> _logList;
    Ref<ScrollView> _logScrollView;
};

}  // namespace veltrune
