/*
 * Plays the rank part of a result as a chain of steps that all lead back to Next: the board waits
 * on a timer, a cut-in on its end callback, and a skip calls Next early. The state only moves
 * forward, so one object plays through once. A series that is not yet decided has no cut-in and
 * goes straight from the board to the end callback.
 */
#include "battle/ui/result/result_rank_promotion.h"

#include "data/master/rank_master.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "framework/widget/rank_icon.h"
#include "fx/cutin/result_cutins.h"

namespace veltrune {
namespace {

constexpr float kStampZoom = 3;
constexpr float kStampSeconds = 0.3f;
// Counted from the start of the stamp, not from its end, so the marked board stays for about 2 -
// 0.3 = 1.7 seconds.
constexpr float kBoardSeconds = 2;

}  // namespace

Ref<ResultRankPromotion> ResultRankPromotion::Create(const PromotionSeries& series) {
    const auto view = WidgetManager::CreateTemplate<ResultRankPromotion>("UI/Scenes/BattleScene/ResultRankPromotion");
    view->Init(series);
    return view;
}

void ResultRankPromotion::Init(const PromotionSeries& series) {
    _series = series;
    RankLargeIcon::Create(series.rankId, 0, GetChildren("Icon"));
    GetChildren("Promotion").SetActive(RankMaster::Instance().IsPromotionBattleStyle(series.rankId));

    const SceneObject background = GetChildren(series.IsLong() ? "HighBackground" : "LowBackground");
    background.SetActive(true);
    _board = {series, background, GetChildren("Frame/WinCount")};
    SetActive(false);
}

void ResultRankPromotion::Play() {
    if (_nowState == State::kNone) Next();
}

void ResultRankPromotion::Skip() {
    if (_nowState != State::kNone) Next();
}

void ResultRankPromotion::Next() {
    // A cut-in's callback that arrives after a skip stops here, so `_playEndCallback` runs once.
    if (_nowState == State::kEnd) return;
    _nowState = EnumExtensions::GetEnumNext(_nowState, State::kEnd);
    if (_nowState == State::kRank) return PlayRank();
    if (_nowState == State::kPromotion) return PlayPromotion();
    Call(_endCutin);
    Call(_playEndCallback);
}

void ResultRankPromotion::PlayRank() {
    SetActive(true);
    _board.MarkResult(kStampZoom, kStampSeconds, Ease::kLinear);
    SoundManager::SoundEffectPlay(_series.IsWin() ? SoundEffectDefine::kHighRankWin : SoundEffectDefine::kHighRankLose);
    Delay(kBoardSeconds, [this] { Next(); });
}

template <class Cutin>
void ResultRankPromotion::Await(Ref<Cutin> cutin) {
    cutin->SetPlayEndCallback(Bind(&ResultRankPromotion::Next));
    // The Action hides the cut-in's type, so Next can end whichever one is running through a
    // single field.
    _endCutin = cutin->Bind([cutin] { cutin->End(); });
}

void ResultRankPromotion::PlayPromotion() {
    // This ends the board's timer too.
    SetActive(false);
    const RankMaster& ranks = RankMaster::Instance();
    const uint32_t rankId = _series.NextRankId();
    if (_series.IsRankUp()) {
        if (ranks.IsPromotionBattleStyle(rankId)) return Await(Anim2DPromotionHappen::Create());
        return Await(Anim2DResultRankUp::Create(rankId));
    }
    if (_series.IsRankDown()) {
        // After a fall the rank to test is the one above the new rank: for a new id of 8 it is 9.
        if (ranks.IsPromotionBattleStyle(rankId + 1)) return Await(Anim2DPromotionFail::Create());
        return Await(Anim2DResultRankDown::Create(rankId));
    }
    Next();
}

VELTRUNE_COMPONENT(ResultRankPromotion);

}  // namespace veltrune
