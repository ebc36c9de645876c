#pragma once

#include "battle/ui/result/promotion_series.h"
#include "battle/ui/result/result_gauge.h"

namespace veltrune {

/// The record of a running promotion series: the high-rank gauge for a long one, else the promotion gauge. It marks
/// the new win or loss and, when that decides the series, gives way to the gauge of the new rank.
class ResultSeriesGauge : public ResultGauge {
public:
    static Ref<ResultSeriesGauge> Create(const PromotionSeries& series);

    void SetPromotionView(bool view);

    void Play() override;

private:
    void Init(const PromotionSeries& series);
    /// Whether the series is titled as one that leads to a new tier.
    void RankUpDownCallback();

    PromotionSeries _series;
    PromotionSeriesBoard _board;
};

}  // namespace veltrune
