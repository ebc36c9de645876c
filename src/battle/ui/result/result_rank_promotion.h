#pragma once

#include "battle/ui/result/promotion_series.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

/// Opens the rank part of the result in a promotion series: it stamps the battle on a large board, and then plays
/// the cut-in of a decided series.
class ResultRankPromotion : public WidgetBase {
public:
    enum class State { kNone, kRank, kPromotion, kEnd };

    /// Hidden until it is played.
    static Ref<ResultRankPromotion> Create(const PromotionSeries& series);

    void SetPlayEndCallback(Action action) { _playEndCallback = std::move(action); }
    void Play();
    /// Cuts the present step short.
    void Skip();

private:
    void Init(const PromotionSeries& series);
    void Next();
    void PlayRank();
    void PlayPromotion();
    template <class Cutin>
    void Await(Ref<Cutin> cutin);

    PromotionSeries _series;
    PromotionSeriesBoard _board;
    State _nowState = State::kNone;
    Action _playEndCallback;
    /// Takes the running cut-in away.
    Action _endCutin;
};

}  // namespace veltrune
