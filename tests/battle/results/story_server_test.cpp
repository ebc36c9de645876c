/*
 * Reports battle results to the story endpoint and checks which of them clear a chapter. The
 * server gets a small story of two chapters before the sign-in, and Report sends one result and
 * waits for its answer. The rows of the test share one user, so each builds on what the earlier
 * ones cleared.
 */
#include "net/http_manager.h"
#include "server/master_data.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

class StoryServerTest : public SignedInTest {
protected:
    void SetUp() override {
        Server().With([](server::Context& context) {
            auto& masters = context.Service<server::MasterData>();
            // A row takes what it does not name from the defaults, so an empty row is chapter 1
            // and the second chapter changes just its id.
            masters.Replace("story_master", Json::parse(R"({
                "defaults": {"story_id": 1, "class": 1, "name": "誓い", "chapter_ids": "1:2"}, "rows": [{}]})"));
            masters.Replace("chapter_master", Json::parse(R"({
                "defaults": {"chapter_id": 1, "name": "章", "start_scenario_id": 0, "end_scenario_id": 0,
                             "my_deck_id": 0, "my_skin_id": 0, "enemy_deck_id": 103, "enemy_skin_id": 100,
                             "common_ai_id": 1, "class_ai_id": 1, "ai_strength_id": 1, "clear_reward": "1:100"},
                "rows": [{}, {"chapter_id": 2}]})"));
        });
        SignIn();
    }

    Json Report(int chapter, BattleKind kind, BattleResult result) {
        Json answer;
        HttpManager::Instance().Post(
            "/story/chapter_clear.php",
            {{"chapter_id", chapter}, {"battle_kind", kind}, {"result", result}, {"class_id", 1}},
            [&](const Json& reply) { return answer = reply, true; });
        // The callback writes to the local answer, so the request has to finish before this method
        // returns.
        EXPECT_TRUE(FinishRequests());
        return answer;
    }
};

TEST_F(StoryServerTest, OnlyTheFirstStoryWinOfAnOpenChapterClearsIt) {
    using enum BattleKind;
    using enum BattleResult;
    struct Row {
        int chapter;
        BattleKind kind;
        BattleResult result;
        bool clears;
    };
    int exp = -1;
    // The order matters. Chapter 2 is refused until chapter 1 is cleared, which neither a practice
    // win nor a draw does. A second win clears nothing more, and chapter 2 then completes the
    // story.
    for (const Row& row : {Row{2, kStory, kWin, false},
                           {1, kPractice, kWin, false},
                           {1, kStory, kDraw, false},
                           {1, kStory, kWin, true},
                           {1, kStory, kWin, false},
                           {2, kStory, kWin, true}}) {
        const Json reply = Report(row.chapter, row.kind, row.result);
        EXPECT_EQ(HasMember(reply, "reward_response"), row.clears);
        EXPECT_EQ(HasMember(reply, "all_chapter_clear"), row.clears && row.chapter == 2);
        const int after = NumberAt(reply["user_class"].front(), "exp");
        // The first reply has no earlier total to compare with, which the -1 marks.
        if (exp >= 0) EXPECT_EQ(after, exp + NumberAt(reply, "class_exp"));
        exp = after;
    }
}

}  // namespace
}  // namespace veltrune
