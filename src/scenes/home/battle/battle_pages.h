#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scenes/home/home_scene_movement_base.h"
#include "shared/php_define.h"

namespace veltrune {

class SeasonRewardPopup;

/// A page behind the battle top page, which its back button and the back key leave.
class BattleSubPage : public HomeSceneMovementBase {
public:
    /// `callback` runs once the page has closed.
    void SetBackButtonCallback(Action callback);

protected:
    /// `callback` runs once the back key has closed the page.
    void SetupPage(const std::vector<std::string>& contents, Action callback, std::optional<TutorialDescription> help);
    virtual void OnOpen() {}
};

/// Story, practice and the tutorial.
class BattleSingleUI : public BattleSubPage {
public:
    void Init(Action callback);
};

/// Replays of the three tutorial battles.
class BattleTutorialUI : public BattleSubPage {
public:
    void Init(Action callback);
};

/// Ranked, casual and private battles, under the season's standing.
class BattleVersusUI : public BattleSubPage {
public:
    static constexpr char _kSeasontext[] = "今シーズン勝利数/<##TOTAL##>勝　次の報酬まであと<##NEXT##>勝";

    void Init(Action callback);
    void SetSeasonData();
    void SetPrivateBattleInviteIcon(bool isInvite);

private:
    void OnOpen() override;
    void OpenSeasonPopup();
    void DropSeasonPopup(Action then);

    Ref<SeasonRewardPopup> _seasonPopup;
};

}  // namespace veltrune
