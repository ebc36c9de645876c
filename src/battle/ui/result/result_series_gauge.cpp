/*
 * Shows a promotion series on one of two templates, marks the newest battle on it and, after a
 * short wait, gives its place to another gauge if that battle decided the series. Create builds
 * the complete view; Play then runs the mark, the hand-over and the end callback in that order.
 * The successor is a gauge of this same kind when the new rank has promotion battles, else a
 * low-rank gauge.
 */
#include "battle/ui/result/result_series_gauge.h"

#include "battle/ui/result/result_low_rank_gauge.h"
#include "data/master/rank_master.h"
#include "framework/framework.h"
#include "framework/widget/rank_icon.h"
#include "fx/cutin/result_cutins.h"

namespace veltrune {
namespace {

struct Style {
    const char* path;
    float markSeconds;
    Ease markEase;
};

constexpr Style kHighRank{"UI/Scenes/BattleScene/ResultHighRankGauge", 0.3f, Ease::kInOutCubic};
constexpr Style kPromotion{"UI/Scenes/BattleScene/ResultPromotionGauge", 0.25f, Ease::kLinear};
constexpr float kMarkZoom = 1.5f;
constexpr float kPauseAfterMark = 0.5f;

const Style& StyleOf(const PromotionSeries& series) { return series.IsLong() ? kHighRank : kPromotion; }

}  // namespace

Ref<ResultSeriesGauge> ResultSeriesGauge::Create(const PromotionSeries& series) {
    const auto gauge = WidgetManager::CreateTemplate<ResultSeriesGauge>(StyleOf(series).path);
    gauge->Init(series);
    return gauge;
}

void ResultSeriesGauge::Init(const PromotionSeries& series) {
    _series = series;
    _board = {series, GetChildren("Background"), GetChildren("Frame/WinCount")};
    RankSmallIcon::Create(series.rankId, 0, GetChildren("Icon"));
    // Has to come before SetPromotionView, which hides the still title when `_promotion` is set.
    CreateGlowingTitle();
    SetPromotionView(RankMaster::Instance().IsPromotionBattleStyle(series.rankId));
}

void ResultSeriesGauge::SetPromotionView(bool view) {
    // Once the series is under way its title glows, in place of the still one.
    GetChildren("Promotion").SetActive(view && !_promotion);
    GetChildren("Frame").SetLocalPositionX(view ? 170 : -90);
    // Only the glowing title of a long series follows `view`; that of a short one is left as it
    // is.
    if (_promotion && _series.IsLong()) _promotion->SetActive(view);
}

void ResultSeriesGauge::CreateGlowingTitle() {
    if (_series.result == BattleResult::kNone || _promotion) return;
    _promotion = Anim2DPromotionFont::Create();
    _promotion->SetParent(GetObject());
    _promotion->SetLocalPosition(-109, 43, 0);
    _promotion->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    _promotion->SetSortingOrderAllChildren(1);
}

void ResultSeriesGauge::Play() {
    const Style& style = StyleOf(_series);
    _board.MarkResult(kMarkZoom, style.markSeconds, style.markEase);
    // The wait covers the mark and a pause: 0.3 + 0.5 = 0.8 seconds for a long series, 0.25 + 0.5
    // = 0.75 for a short one.
    Delay(style.markSeconds + kPauseAfterMark, [this] {
        if (_series.IsRankUp() || _series.IsRankDown()) RankUpDownCallback();
        Call(_playEndCallback);
    });
}

void ResultSeriesGauge::RankUpDownCallback() {
    const auto rank = RankMaster::Instance().GetValueFromPrimaryKey(_series.NextRankId());
    if (rank->IsPromotionBattle()) {
        // A fresh series keeps the glowing title, unless a short series leads into a long one, whose board starts anew.
        PromotionSeries next{.rankId = rank->_rankId};
        // The copied result is what makes CreateGlowingTitle build a title in the new gauge.
        if (_series.IsLong() || !next.IsLong()) next.result = _series.result;
        return HandOver(*Create(next));
    }

    // A fall lands one win short of the rank that was lost.
    const uint32_t exp = rank->_totalExp + (_series.IsRankDown() ? rank->_needExp - rank->_winExp : 0);
    // With a `_totalExp` of 1000, a `_needExp` of 200 and a `_winExp` of 50, a fall starts the
    // gauge at 1150 and a rise at 1000.
    HandOver(*ResultLowRankGauge::Create(rank->_rankId, exp));
}

VELTRUNE_COMPONENT(ResultSeriesGauge);

}  // namespace veltrune
