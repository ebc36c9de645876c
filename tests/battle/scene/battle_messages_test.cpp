/*
 * Plays an online battle in which the test sends the opponent's messages to the battle scene by
 * method name. The constructor enters the battle, answers the hand exchange for the opponent and
 * waits until the opponent's turn begins. Common holds the fields that identify a message, with
 * its sender, turn and running count, and Summon adds those of a played card. The tests check
 * which messages take effect, and that held ones are replayed.
 */
#include <gtest/gtest.h>

#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/turn_button.h"
#include "data/data_manager.h"
#include "data/user/user_deck.h"
#include "engine/core/random.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

/// An online battle in which the test speaks for the opponent, who moves first.
class BattleMessagesTest : public BattleJourney {
protected:
    static constexpr uint32_t kEnemyId = 4242;

    BattleMessagesTest() {
        const auto deck = std::make_shared<UserDeckValue>();
        deck->_ids.fill(PlainUnit());
        deck->_sleeveId = SettingDefault::kDeckSleeve;
        deck->_matId = SettingDefault::kDeckMat;
        // Both ids are set before the scene is entered. kEnemyId is also the sender in the
        // messages below, and one from sender 99 is dropped.
        Versus().SetUserOwnId(DataManager::Instance().GetOwnId());
        Versus().SetEnemyOwnId(kEnemyId);
        BattleSceneManager::ReplaceSceneForVersus(
            BattleKind::kEvent, {._mySkinId = 100, ._enemySkinId = 200, ._myDeckData = deck, ._enemyDeckData = deck});
        WaitScene(BattleSceneManager::kSceneName);
        WaitUntil(BattleDriver::IsExchanging, "the exchange");
        Receive("RecieveSendPreparationHandChange", {{"senderOwnId", kEnemyId},
                                                     {"indexList", "0:2"},
                                                     {"randomState", RandomStateToText(Random::Shared().State())}});
        battle.Exchange();
        WaitUntil([] { return Battle().IsSceneState(SceneState::kReceive); }, "the opponent's turn");
    }

    static Json Common(int count) { return {{"sender_id", kEnemyId}, {"turn_cnt", 0}, {"send_method_cnt", count}}; }
    // The changes are merged last and win over the defaults, so a faulty message needs to name
    // just the field it gets wrong.
    static Json Summon(int count, int slot, const Json& changes = Json::object()) {
        Json param = Common(count);
        param.update({{"hand_index", 0},
                      {"card_id", PlainUnit()},
                      {"field_index", slot},
                      {"selected_index", -1},
                      {"selected_field_index", -1}});
        param.update(changes);
        return param;
    }
    // A failed assertion here ends this helper and not the test that called it, so the test runs
    // on with the failure recorded.
    static void Receive(std::string_view method, const Json& param) {
        ASSERT_TRUE(SendMessage(BattleSceneManager::Current()->GetObject(), method, param));
    }
    static size_t EnemyUnits() { return Side(kEnemy).SelectFieldControllersWhereSummoned().size(); }
};

TEST_F(BattleMessagesTest, TheCounterReadsTheFirstTurnWhileTheOpponentOpensTheBattle) {
    const Ref<TurnButton> counter = Battle3DUI::GetInstance()->GetTurnEndButton();
    WaitUntil([&] { return counter->GetShownTurn() != 0; }, "the counter to leave 0 beside the opening banner");
    EXPECT_EQ(counter->GetShownTurn(), 1);
}

TEST_F(BattleMessagesTest, TakesEachSoundMessageOnceAndDropsTheRest) {
    // These differ from a sound summon in one field each: a foreign sender, another turn, slots
    // outside 0 to 15, a bad hand index, card or selection, and a count that is no number.
    const Json faults[] = {
        {{"sender_id", 99}},  {{"turn_cnt", 1}}, {{"field_index", 16}},   {{"field_index", -1}},
        {{"hand_index", -1}}, {{"card_id", 1}},  {{"selected_index", 2}}, {{"send_method_cnt", "x"}},
    };
    for (const Json& fault : faults) {
        Receive("RecieveSendSummonEvent", Summon(1, 8, fault));
        EXPECT_FALSE(Events().IsEvent()) << fault;
    }
    // Slot 0 is on the local player's side, so the opponent may not attack with the unit there.
    Json attackWithMyUnit = Common(1);
    attackWithMyUnit.update({{"character_field_index", 0}, {"target_field_index", 8}});
    Receive("RecieveSendAttackEvent", attackWithMyUnit);
    Receive("RecieveSendTurnEnd", Json::object());
    Receive("RecieveBattleRetire", {{"sender_id", 99}});
    EXPECT_FALSE(Events().IsEvent());
    Frames(10);
    ASSERT_TRUE(Battle().IsSceneState(SceneState::kReceive));

    // The dropped messages did not use up count 1, so this summon is still taken. The next one
    // repeats the count and is dropped, which leaves slot 9 empty.
    Receive("RecieveSendSummonEvent", Summon(1, 8));
    Receive("RecieveSendSummonEvent", Summon(1, 9));
    // The evolution names a different card from the unit on slot 8, so that unit stays what it
    // was. The turn end with count 3 is still accepted after it.
    Json foreignEvolution = Common(2);
    const uint32_t otherUnit =
        CardWhere([](const CardMasterValue& card) { return card.IsCharacter() && card._cardId != PlainUnit(); });
    foreignEvolution.update(
        {{"evolution_card_id", otherUnit}, {"character_field_index", 8}, {"target_field_index", -1}});
    Receive("RecieveSendEvolutionEvent", foreignEvolution);
    Receive("RecieveSendTurnEnd", Common(3));
    battle.WaitForMove();
    EXPECT_EQ(UnitOn(8)->GetCardId(), PlainUnit());
    EXPECT_EQ(EnemyUnits(), 1u);

    // A retirement is accepted with count 0, although higher counts have already been received.
    Receive("RecieveBattleRetire", Common(0));
    EXPECT_EQ(BattleSceneManager::Current()->GetResultState(), BattleResult::kWin);
}

TEST_F(BattleMessagesTest, HeldMessagesAreReplayedOnceAndTimeRunsOutDuringAChoice) {
    const auto hold = [](std::string method, const Json& param) {
        Versus().GetWaitReceiveList().push_back({"SceneManager", std::move(method), DumpJson(param)});
    };
    Receive("RecieveSendSummonEvent", Summon(1, 8));
    // The list is replayed in order. The first entry repeats count 1 and is dropped, and Destroy
    // is no battle message. The summon with count 3 lands on slot 10, so two units stand on the
    // board when count 4 ends the turn.
    hold("RecieveSendSummonEvent", Summon(1, 9));
    hold("Destroy", Common(5));
    Json gesture = Common(2);
    gesture["handIndex"] = 1;
    hold("RecieveSendHandSelected", gesture);
    hold("RecieveSendSummonEvent", Summon(3, 10));
    hold("RecieveSendTurnEnd", Common(4));
    battle.WaitForMove();
    EXPECT_TRUE(UnitOn(8) && UnitOn(10));
    EXPECT_EQ(EnemyUnits(), 2u);

    const int chooseOne =
        Give(CardWhere([](const CardMasterValue& card) { return card.IsSelectCard() && card.IsCharacter(); }));
    battle.PlayCard(chooseOne, 0);
    WaitUntil(BattleDriver::IsChoosingOption, "the options");
    WaitUntil([] { return Battle().IsEnemyTurn(); }, "the time to run out", 91 * Time::kFrameRate);
    // Give returns the index of the new card, the last in the hand. A hand of chooseOne + 1 cards
    // therefore means that the unfinished play went back to it.
    EXPECT_EQ(Player(kMy).GetHandCount(), chooseOne + 1);
    EXPECT_FALSE(UnitOn(0));
}

}  // namespace
}  // namespace veltrune
