#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/behaviour_base.h"

namespace veltrune {

class ScrollView;

/// A row of leaders to choose one from. A tap runs the entry's action and moves the marker onto its cell; with more
/// than fit, the row scrolls sideways and shows arrows while it is dragged.
class LeaderSelectUI : public BehaviourBase {
public:
    static constexpr float kCellWidth = 216;
    static constexpr int kViewCell = 5;
    static constexpr float kFirstCellX = -433;
    /// The width of the window onto the row.
    static constexpr float kViewWidth = 1080;

    /// Every entry is added before `Setup`.
    void AddLeaderCell(uint32_t skinId, Action callBack) { _leaderList.emplace_back(skinId, std::move(callBack)); }
    /// Builds the row with the marker on its first cell; the first action does not run.
    void Setup();
    /// `idx` counts from 0 and is below the number of entries.
    SceneObject GetCell(int idx) const { return _cellList.at(idx); }
    /// Puts the marker on a cell without running its action.
    void MarkCell(int idx);

    void OnUpdate() override;

private:
    Ref<ScrollView> _selectView;
    std::vector<SceneObject> _cellList;
    std::vector<std::pair<uint32_t, Action>> _leaderList;
    SceneObject _selectedFrame;
};

}  // namespace veltrune
