#pragma once

#include "battle/ui/result/result_gauge.h"

namespace veltrune {

class RankSmallIcon;

/// The points of a rank that has no promotion series. It changes rank as it fills or drains, and gives way to a
/// series gauge on reaching a rank that has one.
class ResultLowRankGauge : public ResultFillGauge {
public:
    /// A still gauge, 1240 by 170 units. It is made under the UI root.
    static Ref<ResultLowRankGauge> Create(uint32_t rankId, uint32_t nowExp);
    static Ref<ResultLowRankGauge> Create(uint32_t rankId, uint32_t nowExp, int addExp);

    /// Shows the total of points too.
    void ActivateCurrentPtLabel(uint32_t currentPt);

private:
    void Init(uint32_t rankId, uint32_t nowExp, int addExp);
    Routine Fill() override;
    void OnFilled() override;
    Routine RankUp();
    Routine RankDown();
    /// Spans the bar over the present rank; false at the top rank.
    bool AimAtNextRank();
    void ReloadIcon();

    uint32_t _rankId = 0;
    Ref<RankSmallIcon> _rankIcon;
    bool _hasReachedSeries = false;
};

}  // namespace veltrune
