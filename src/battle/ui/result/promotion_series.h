#pragma once

#include <cstdint>
#include <string>

#include "framework/scene_object.h"
#include "shared/php_define.h"

namespace veltrune {

/// A promotion series as it stood before a battle, and how that battle ended. A draw counts as a loss.
struct PromotionSeries {
    /// Long series have their own, wider boards.
    bool IsLong() const;
    int WinsNeeded() const;
    /// The loss after these ends the series.
    int LossesAllowed() const;

    bool IsWin() const { return result == BattleResult::kWin; }
    bool IsRankUp() const { return IsWin() && nowWin + 1 == WinsNeeded(); }
    bool IsRankDown() const { return !IsWin() && result != BattleResult::kNone && nowLose == LossesAllowed(); }
    /// The player's rank after the battle.
    uint32_t NextRankId() const;

    uint32_t rankId = 0;
    int nowWin = 0;
    int nowLose = 0;
    /// `kNone` for a series that has just begun.
    BattleResult result = BattleResult::kNone;
};

/// Draws a series on the slots "Win1", "Lose1"... of a background, and on the label of the wins still needed.
class PromotionSeriesBoard {
public:
    PromotionSeriesBoard() = default;
    /// Shows the series as it stood before the battle.
    PromotionSeriesBoard(const PromotionSeries& series, SceneObject background, SceneObject winCount);

    /// Marks the battle's slot, which shrinks back from `zoom` times its size.
    void MarkResult(float zoom, float seconds, Ease ease) const;

private:
    SceneObject Slot(bool isWin, int number) const;
    void Paint(bool isWin, int number, bool isFilled) const;
    void ShowWinCount(int wins) const;

    PromotionSeries _series;
    SceneObject _background;
    SceneObject _winCount;
};

}  // namespace veltrune
