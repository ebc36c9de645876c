#include <algorithm>

#include "server/player/battle_results.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"

namespace veltrune::server {
namespace {

Json Entry(Call& call) {
    Player player(call);
    // 0 stands for the chapter's own deck.
    if (const int64_t deckNo = call.Int("deck_no"); deckNo != 0) {
        Require(player.Has(kUserDeck, deckNo), "no such deck");
        player.Set(kUserData, {}, {{"deck_no", deckNo}});
    }
    return {{"user_data", player.Payload(kUserData)}};
}

/// Opens the chapter that follows. Says whether there is none because the story ends here.
bool OpenNextChapter(Player& player, int64_t chapterId) {
    for (const Row& story : player.Master("story_master").Rows()) {
        const std::vector<int64_t> chapters = story.Ids("chapter_ids");
        auto next = std::ranges::find(chapters, chapterId);
        if (next == chapters.end()) continue;
        if (++next == chapters.end()) return true;
        if (!player.Has(kUserChapter, *next)) player.Set(kUserChapter, *next, {{"insert_date", player.Now()}});
    }
    return false;
}

/// Only the first win in a chapter that is open to the player counts.
void ClearChapter(Player& player, const Row& chapter, Json& reply) {
    const int64_t chapterId = chapter.Int("chapter_id");
    const std::optional<Row> progress = player.Find(kUserChapter, chapterId);
    if (!progress || progress->Flag("is_clear")) return;

    player.Set(kUserChapter, chapterId, {{"is_clear", 1}});
    if (OpenNextChapter(player, chapterId)) reply["all_chapter_clear"] = 1;
    reply["user_chapter"] = player.Payload(kUserChapter);
    reply["first_clear"] = "chapter_clear_" + std::to_string(chapterId);

    RewardGrant grant(player, chapter.Text("name") + "クリア報酬");
    grant.Give(chapter.Text("clear_reward"));
    grant.WriteTo(reply, "reward_over");
}

Json ChapterClear(Call& call) {
    Player player(call);
    const auto kind = static_cast<BattleKind>(
        call.Int("battle_kind", static_cast<int>(BattleKind::kStory), static_cast<int>(BattleKind::kPractice)));
    const FinishedBattle battle = FinishedBattle::FromRequest(call, kind);
    const Row& chapter = player.Master("chapter_master").Get("chapter_id", call.Int("chapter_id"));

    Json reply;
    RecordBattle(player, battle, reply);
    // Practice names a chapter too, but only to borrow its opponent.
    if (kind == BattleKind::kStory && battle.IsWin()) ClearChapter(player, chapter, reply);
    return reply;
}

const Routes kRoutes{
    {"/story/entry.php", Entry},
    // The result of a battle that began before the game day turned.
    {"/story/chapter_clear.php", ChapterClear, Access::kPlayerAnyDay},
};

}  // namespace
}  // namespace veltrune::server
