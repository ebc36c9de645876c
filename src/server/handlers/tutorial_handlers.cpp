/*
 * Keeps the player's place in the tutorial and moves it forward one step at a time.
 */
#include <algorithm>

#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

using enum TutorialProgress;

// The order of this list is the order of the tutorial: the next step is the next entry, whatever
// the numbers of the enum are.
constexpr TutorialProgress kSteps[] = {kNoPlayerName, kDownloadFirst,  kStoryFirst, kBattleFirst, kBattleSecond,
                                       kBattleThird,  kDownloadSecond, kHomeGuide,  kAllClear};

Json CheckProgress(Call& call) { return {{"progress", Player(call).Get(kTutorial).Int("progress")}}; }

/// The client follows any answer, so only the end of the current step moves the player on.
Json SetProgress(Call& call) {
    Player player(call);
    const int64_t current = player.Get(kTutorial).Int("progress");
    const auto* step = std::ranges::find(kSteps, static_cast<TutorialProgress>(current));
    // A request sent twice moves the player once, as its end step no longer matches the stored
    // one. The last step stays where it is, and so does a stored value that is not in the list,
    // for which the search gives the end.
    if (call.Int("end_progress") == current && step < std::end(kSteps) - 1)
        player.Set(kTutorial, {}, {{"progress", step[1]}});
    return CheckProgress(call);
}

const Routes kRoutes{
    {"/tutorial/check_progress.php", CheckProgress, Access::kPlayerAnyDay},
    {"/tutorial/set_progress.php", SetProgress, Access::kPlayerAnyDay},
};

}  // namespace
}  // namespace veltrune::server
