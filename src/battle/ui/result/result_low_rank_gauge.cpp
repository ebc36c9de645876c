/*
 * Moves a rank's bar up or down and changes the rank when the points cross its bounds. `Fill`
 * waits for the cut-in of a rank change before it takes the next step. Reaching a series drops the
 * rest of the gain, which ends the fill, and `OnFilled` then puts a series gauge in this one's
 * place.
 */
#include "battle/ui/result/result_low_rank_gauge.h"

#include "battle/ui/result/result_series_gauge.h"
#include "data/master/rank_master.h"
#include "framework/framework.h"
#include "framework/widget/rank_icon.h"
#include "fx/cutin/result_cutins.h"

namespace veltrune {
namespace {

RankMaster::RowPtr RankRow(uint32_t rankId) { return RankMaster::Instance().GetValueFromPrimaryKey(rankId); }

// The reference turns false once the cut-in is gone, and the caller's fill stands still until
// then.
Routine UntilGone(Ref<Anim2DBase> cutin) {
    co_await Until([cutin] { return !cutin; });
}

}  // namespace

Ref<ResultLowRankGauge> ResultLowRankGauge::Create(uint32_t rankId, uint32_t nowExp) {
    const Ref<ResultLowRankGauge> gauge = Create(rankId, nowExp, 0);
    // A gain of 0 would otherwise read "+0".
    gauge->GetChildren("AddExpLabel").SetActive(false);
    return gauge;
}

Ref<ResultLowRankGauge> ResultLowRankGauge::Create(uint32_t rankId, uint32_t nowExp, int addExp) {
    const auto gauge = WidgetManager::CreateTemplate<ResultLowRankGauge>("UI/Scenes/BattleScene/ResultLowRankGauge");
    gauge->Init(rankId, nowExp, addExp);
    return gauge;
}

void ResultLowRankGauge::Init(uint32_t rankId, uint32_t nowExp, int addExp) {
    _rankId = rankId;
    _rankIcon = RankSmallIcon::Create(rankId, 0, GetChildren("Icon"));
    if (!AimAtNextRank()) return StopAtTop();

    // A rank that cannot fall keeps its starting points.
    const auto rank = RankRow(rankId);
    const bool canFall = rank->_downRankId != 0;
    // A rank that starts at 1000 points, with the player at 1030, allows a loss of 30, so a loss
    // of 50 becomes -30. The subtraction is signed because the result is negative.
    const int64_t floorLoss = int64_t{rank->_totalExp} - int64_t{nowExp};
    SetGain(nowExp, addExp < 0 && !canFall ? std::max<int64_t>(addExp, floorLoss) : addExp);
}

void ResultLowRankGauge::ActivateCurrentPtLabel(uint32_t currentPt) {
    GetChildren("CurrentTotalPtLabel").SetActive(true);
    ReplaceTextString("CurrentTotalPtLabel/ValueLabel", currentPt);
}

bool ResultLowRankGauge::AimAtNextRank() {
    const auto next = RankMaster::Instance().TryGetValue(_rankId + 1);
    if (!next) return false;
    _nextExp = next->_totalExp;
    // The bar ends where the next rank starts, but its length comes from the present rank's row.
    _needExp = RankRow(_rankId)->_needExp;
    return true;
}

Routine ResultLowRankGauge::Fill() {
    // Taken once before the loop, as the last step leaves `_addExp` at 0 and its sign would no
    // longer tell the direction.
    const bool isRising = _addExp > 0;
    SoundManager::SoundEffectPlay(isRising ? SoundEffectDefine::kGaugeUp : SoundEffectDefine::kGaugeDown, true);
    while (_addExp != 0) {
        Advance();
        const auto rank = RankRow(_rankId);
        if (isRising && _nowExp >= _nextExp) co_await RankUp();
        // The lower bound is the present rank's own starting total, and a rank with no rank below
        // it stays.
        if (!isRising && _nowExp < rank->_totalExp && rank->_downRankId != 0) co_await RankDown();
        ShowProgress();
        co_await NextFrame();
    }
    SoundManager::Stop(SoundKind::kSE);
}

Routine ResultLowRankGauge::RankUp() {
    const auto rank = RankRow(++_rankId);
    // The last step of a tier is announced as a series, and not as a new rank.
    const bool isLastOfTier = RankMaster::Instance().IsPromotionBattleStyle(_rankId);
    _hasReachedSeries = isLastOfTier || rank->IsPromotionBattle();
    if (!isLastOfTier) co_await UntilGone(Anim2DResultRankUp::Create(_rankId));
    ReloadIcon();

    if (_hasReachedSeries) {
        // Points beyond the start of a series are not shown; with nothing left to add, the loop in
        // `Fill` ends after this step.
        DropGain();
        co_await UntilGone(Anim2DPromotionHappen::Create());
    } else if (!AimAtNextRank()) {
        StopAtTop();
    }
}

Routine ResultLowRankGauge::RankDown() {
    _rankId = RankRow(_rankId)->_downRankId;
    // The span is set before the wait, so the following steps already measure against the lower
    // rank.
    AimAtNextRank();
    co_await UntilGone(Anim2DResultRankDown::Create(_rankId));
    ReloadIcon();
}

void ResultLowRankGauge::ReloadIcon() {
    const auto rank = RankRow(_rankId);
    _rankIcon->Reload(rank->_viewRank, rank->_viewLevel);
}

void ResultLowRankGauge::OnFilled() {
    // Only the rank is given, so the series starts with no wins, no losses and no result. The end
    // callback stays with this gauge, which still reports after it is hidden.
    if (_hasReachedSeries) HandOver(*ResultSeriesGauge::Create({.rankId = _rankId}));
}

VELTRUNE_COMPONENT(ResultLowRankGauge);

}  // namespace veltrune
