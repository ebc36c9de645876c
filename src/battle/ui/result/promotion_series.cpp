/*
 * Works out the terms of a promotion series from the rank table and draws its progress as win and
 * loss slots. The board's constructor paints the score from before the latest battle, and
 * MarkResult() then adds that battle's result with a scaling effect.
 */
#include "battle/ui/result/promotion_series.h"

#include "data/master/rank_master.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr uint32_t kLongSeriesMin = 6;

RankMaster::RowPtr RankOf(const PromotionSeries& series) {
    return RankMaster::Instance().GetValueFromPrimaryKey(series.rankId);
}

}  // namespace

bool PromotionSeries::IsLong() const { return RankOf(*this)->_promotionBattleMax >= kLongSeriesMin; }

int PromotionSeries::WinsNeeded() const { return static_cast<int>(RankOf(*this)->_promotionWinCnt); }

// Five battles with three wins needed allow two losses; a third one decides the series.
int PromotionSeries::LossesAllowed() const {
    return static_cast<int>(RankOf(*this)->_promotionBattleMax) - WinsNeeded();
}

// The rank stays the same when no row follows it on the way up, or when _downRankId is 0 on the
// way down.
uint32_t PromotionSeries::NextRankId() const {
    if (IsRankUp() && RankMaster::Instance().ContainsFromPrimaryKey(rankId + 1)) return rankId + 1;
    if (IsRankDown() && RankOf(*this)->_downRankId != 0) return RankOf(*this)->_downRankId;
    return rankId;
}

PromotionSeriesBoard::PromotionSeriesBoard(const PromotionSeries& series, SceneObject background, SceneObject winCount)
    : _series(series), _background(background), _winCount(winCount) {
    // The number of Win slots in the template ends the loop, so each of them needs a Lose slot
    // with the same number.
    for (int number = 1; Slot(true, number); ++number) {
        Slot(true, number).SetActive(number <= series.WinsNeeded());
        Slot(false, number).SetActive(number <= series.LossesAllowed());
        Paint(true, number, number <= series.nowWin);
        Paint(false, number, number <= series.nowLose);
    }
    ShowWinCount(series.nowWin);
}

void PromotionSeriesBoard::MarkResult(float zoom, float seconds, Ease ease) const {
    const bool isWin = _series.IsWin();
    if (isWin) ShowWinCount(_series.nowWin + 1);

    const int number = (isWin ? _series.nowWin : _series.nowLose) + 1;
    const SceneObject slot = Slot(isWin, number);
    if (!slot) return;
    Paint(isWin, number, true);
    // The deciding loss lies one past LossesAllowed(), in a slot the constructor has hidden.
    slot.SetActive(true);
    // The resting scale is read before zooming, so the slot eases back to its own size.
    const Vec3 scale = slot.GetLocalScale();
    slot.SetLocalScale(scale * zoom);
    slot.ScaleTo(scale, seconds, ease);
}

SceneObject PromotionSeriesBoard::Slot(bool isWin, int number) const {
    return _background.FindChild(fmt::format("{}{}", isWin ? "Win" : "Lose", number));
}

void PromotionSeriesBoard::Paint(bool isWin, int number, bool isFilled) const {
    const Ref<SpriteWidget> sprite = Slot(isWin, number).GetComponent<SpriteWidget>();
    // Losses look the same in long and short series; only wins have two styles.
    const char* kind = !isWin ? "Loser" : _series.IsLong() ? "Win" : "Promotion";
    // The last character of the authored name says which size of picture the slot takes.
    sprite->SetSpriteName(fmt::format("{}{}{}", kind, isFilled ? "Gauge" : "Frame", sprite->SpriteName().back()));
}

void PromotionSeriesBoard::ShowWinCount(int wins) const {
    _winCount.GetComponent<Label>()->SetText(std::to_string(_series.WinsNeeded() - wins));
}

}  // namespace veltrune
