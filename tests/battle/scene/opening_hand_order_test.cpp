#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/user/user_deck.h"
#include "engine/core/random.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

/// An online opening in which the test speaks for the opponent, who exchanges two cards.
class OpeningHandOrderTest : public BattleJourney {
protected:
    static constexpr uint32_t kEnemyId = 4242;

    /// When the opponent, done with its own opening, points at its cards.
    enum class Pointing { kNever, kWhileDealt, kWhileExchanged };

    /// The opponent's hand as it stands once its first turn has begun.
    std::vector<uint32_t> OpponentsHand(Pointing pointing) {
        const std::shared_ptr<UserDeckValue> deck = DeckOfDifferentUnits();
        Versus().SetUserOwnId(DataManager::Instance().GetOwnId());
        Versus().SetEnemyOwnId(kEnemyId);
        BattleSceneManager::ReplaceSceneForVersus(
            BattleKind::kEvent, {._mySkinId = 100, ._enemySkinId = 200, ._myDeckData = deck, ._enemyDeckData = deck});
        WaitScene(BattleSceneManager::kSceneName);
        WaitUntil(
            [&] {
                if (pointing == Pointing::kWhileDealt) Point();
                return BattleDriver::IsExchanging();
            },
            "the exchange");
        Receive("RecieveSendPreparationHandChange", {{"senderOwnId", kEnemyId},
                                                     {"indexList", "0:2"},
                                                     {"randomState", RandomStateToText(Random::Shared().State())}});
        battle.Exchange();
        WaitUntil(
            [&] {
                if (pointing == Pointing::kWhileExchanged) Point();
                return Battle().IsSceneState(SceneState::kReceive);
            },
            "the opponent's turn");
        std::vector<uint32_t> hand;
        for (const auto& card : Player(kEnemy).GetHandList()) hand.push_back(card->GetCardId());
        return hand;
    }

    static std::shared_ptr<UserDeckValue> DeckOfDifferentUnits() {
        const auto deck = std::make_shared<UserDeckValue>();
        size_t next = 0;
        for (const auto& card : CardMaster::Instance().GetValueToList()) {
            if (next < deck->_ids.size() && card->IsCharacter() && !card->IsSelectCard()) {
                deck->_ids[next++] = card->_cardId;
            }
        }
        deck->_sleeveId = SettingDefault::kDeckSleeve;
        deck->_matId = SettingDefault::kDeckMat;
        return deck;
    }

    /// A touch of the first card in hand and its release, as the opponent's screen reports them.
    static void Point() {
        const Ref<FieldCardController> first = Player(kEnemy).GetHand(0);
        Receive("RecieveSendHandOperation",
                {{"sender_id", kEnemyId}, {"handIndex", 0}, {"cardId", first ? first->GetCardId() : 0u}});
        Receive("RecieveSendEndHandOperation", {{"sender_id", kEnemyId}});
    }

    static void Receive(std::string_view method, const Json& param) {
        ASSERT_TRUE(SendMessage(BattleSceneManager::Current()->GetObject(), method, param));
    }
};

/// Its plays name cards by their place in hand, so this side must hold them in the order that the opponent does.
TEST_F(OpeningHandOrderTest, TheOpponentPointingAtItsCardsDuringTheOpeningLeavesItsHandInOrder) {
    const std::vector<uint32_t> unpointed = OpponentsHand(Pointing::kNever);
    ASSERT_EQ(unpointed.size(), 5u) << "the opening hand and the first draw";
    EXPECT_EQ(OpponentsHand(Pointing::kWhileDealt), unpointed);
    EXPECT_EQ(OpponentsHand(Pointing::kWhileExchanged), unpointed);
}

}  // namespace
}  // namespace veltrune
