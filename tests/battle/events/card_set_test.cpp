/*
 * Smoke-tests the card set: for one class at a time, every card is played by the opponent on a
 * prepared board, then its unit attacks, an older unit attacks and the turn passes. The helpers
 * turn a card's master row into a play with a plausible target, and each step must settle without
 * logged errors. Outcomes are not checked, but the share of refused cards is limited.
 */
#include "battle/events/field_event_manager.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/charging.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "support/rules_fixture.h"

namespace veltrune {
namespace {

/// Plays every card of a class on a busy board, and then has the units that it brought fight.
class CardSetTest : public RulesFixture, public testing::WithParamInterface<int> {
protected:
    // Must stay empty in the board below; a played unit goes here, and a support that needs an
    // empty slot is aimed at the next one, 11.
    static constexpr int kFreeSlot = 10;

    /// The opponent plays, so its own unit is on 9 and its enemy on 0.
    static int TargetFor(const FieldList& sides) {
        return !sides.empty() && sides.front()->GetPlayerCamp() == PlayerCamp::kMy ? 0 : 9;
    }

    static int TargetOf(uint32_t supportId) {
        const auto support = SupportMaster::Instance().TryGetValue(supportId);
        if (!support) return -1;
        return support->IsTargetSpace() ? kFreeSlot + 1 : TargetFor(SupportUtils::GetTargetField(*support));
    }

    static Action PlayOf(const CardMasterValue& card) {
        // A choose-one card is played with its first option. Targets are then worked out from that
        // option's row, while the move still carries the id of the card itself.
        const int choice = card.IsSelectCard() ? 0 : -1;
        const auto& played =
            choice == 0 ? *CardMaster::Instance().GetValueFromPrimaryKey(card.GetSelectCardIds()[0]) : card;
        if (played.IsEquipment()) {
            return moves::PlayCard(card._cardId, TargetFor(SupportUtils::GetTargetField(played)), -1, choice);
        }
        if (played.IsSupport()) return moves::PlayCard(card._cardId, TargetOf(played._statusId), -1, choice);
        const uint32_t debut = played.GetCharacterData()->GetSupportIdFromTrigger(
            false, CharacterTrigger::kSummonTargetOther, CardCategory::kNone);
        return moves::PlayCard(card._cardId, kFreeSlot, TargetOf(debut), choice);
    }
};

TEST_P(CardSetTest, EveryCardResolvesToAnIdleQueue) {
    const uint32_t unit = GetParam() * 10000 + 1000;
    const RulesCase board{.usesCardSet = true,
                          .deckClass = static_cast<CardClass>(GetParam()),
                          .board = {{0, unit}, {1, unit + 1}, {4, unit + 2}, {9, unit + 1}, {13, unit + 2}},
                          .deck = {unit, unit + 1, unit + 2, unit + 1000, unit + 1001}};
    // Loads the card set that the search below reads; the board is arranged anew for each card.
    Arrange(board);
    const auto cards = CardMaster::Instance().FindAll([&](const CardMasterValue& card) {
        return card.GetClass() == board.deckClass || (GetParam() == 1 && card.GetClass() == CardClass::kCommon);
    });
    CardIds refused;
    for (const CardMasterValue::Ptr& card : cards) {
        SCOPED_TRACE(card->_cardId);
        Restart();
        Arrange(board);
        moves::PassTurn()();
        PlayerData::GetNowPlayerData()->GetCharging().Charge(ClassAbility::Charging::kChargeMax);
        for (const Action& move :
             {PlayOf(*card), moves::Attack(kFreeSlot, 1), moves::Attack(9, 0), moves::PassTurn()}) {
            move();
            ASSERT_TRUE(Settle());
        }
        EXPECT_EQ(Log::TakeErrors(), std::vector<std::string>());
        if (!PlayerData::GetPlayerData(PlayerCamp::kEnemy)->IsPlayedCard()) refused.push_back(card->_cardId);
    }
    // A few need what this board lacks, such as an evolved unit.
    EXPECT_LT(refused.size(), cards.size() / 4) << testing::PrintToString(refused);
}

// The upper end is excluded, so this runs classes 1 to 5, with the common cards joined to class 1.
INSTANTIATE_TEST_SUITE_P(Classes, CardSetTest, testing::Range(1, 6));

}  // namespace
}  // namespace veltrune
