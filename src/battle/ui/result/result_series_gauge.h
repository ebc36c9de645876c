#pragma once

#include "battle/ui/result/promotion_series.h"
#include "battle/ui/result/result_gauge.h"

namespace veltrune {

class Anim2DPromotionFont;

/// The record of a running promotion series: the high-rank gauge for a long one, else the promotion gauge. It marks
/// the new win or loss and, when that decides the series, gives way to the gauge of the new rank.
class ResultSeriesGauge : public ResultGauge {
public:
    static Ref<ResultSeriesGauge> Create(const PromotionSeries& series);

    void SetPromotionView(bool view);

    void Play() override;

private:
    void Init(const PromotionSeries& series);
    /// Gives way to the gauge of the rank that the series decided.
    void RankUpDownCallback();
    /// A series with a result has a glowing title, and only one.
    void CreateGlowingTitle();

    PromotionSeries _series;
    PromotionSeriesBoard _board;
    Ref<Anim2DPromotionFont> _promotion;
};

}  // namespace veltrune
