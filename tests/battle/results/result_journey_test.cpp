/*
 * Plays a few turns, logs in again and resumes, then retires, checking that the log keeps its
 * entries and that even a lost battle gives experience. The steps build on each other in one long
 * journey.
 */
#include "battle/scene/battle_scene_manager.h"
#include "battle/ui/log/battle_log_manager.h"
#include "data/user/user_class.h"
#include "support/battle_driver.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

using ResultJourneyTest = JourneyTest;

TEST_F(ResultJourneyTest, TheLogOutlivesARestartAndTheBattleEndsWithExperience) {
    BattleDriver battle(*this);
    BattleDriver::LogIn(*this);
    battle.Start({});
    battle.Exchange();
    for (int turn = 0; turn < 3; ++turn) {
        battle.WaitForMove();
        battle.EndTurn();
    }
    battle.WaitForMove();
    const int entries = BattleLogManager::Instance().GetLogCount();

    BattleDriver::LogIn(*this);
    battle.Resume();
    battle.WaitForMove();
    EXPECT_EQ(BattleLogManager::Instance().GetLogCount(), entries);
    Tap("BattleLogButton");
    Tap("BattleLogActionCell");
    EXPECT_EQ(Find("Content/From")->ChildCount(), 1);
    Tap("BattleLogPopup/Popup/CloseButton");
    WaitIdle();

    const auto record = UserClass::Instance().GetValueFromPrimaryKey(1);
    // The number is copied before retiring, while the record is kept and read again at the end.
    // The last check therefore needs the result to update this same record in place.
    const uint32_t expBefore = record->_exp;
    battle.Retire();
    WaitText("リタイアしました。");
    Snap("retire");
    battle.FinishResult();
    Snap("result");
    EXPECT_EQ(BattleSceneManager::Current()->GetResultState(), BattleResult::kLose);
    EXPECT_GT(record->_exp, expBefore);
}

}  // namespace
}  // namespace veltrune
