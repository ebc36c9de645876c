/*
 * Checks the rules that master rows and tables work out by themselves, with no server involved.
 * Each test writes a few rows as JSON, FillMaster completes them with the game's defaults and puts
 * them into the shared table, and the test then asks the table or a row for an answer. The tables
 * are singletons that can look things up in one another, so a test fills each table its rule
 * depends on, and the fixture destroys them afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/master/battle_ai_master.h"
#include "data/master/battle_emotion_master.h"
#include "data/master/battle_terminology_master.h"
#include "data/master/card_database.h"
#include "data/master/card_master.h"
#include "data/master/deck_master.h"
#include "data/master/support_rule_masters.h"
#include "data/master/target_status_masters.h"
#include "data/user/user_data.h"
#include "engine/core/random.h"
#include "master_files.h"
#include "support/error_checked_test.h"

namespace veltrune {
namespace {

using testing::ElementsAre;

// Rows and user values set by one test would otherwise still be there for the next one.
class MasterRulesTest : public ErrorCheckedTest {
protected:
    ~MasterRulesTest() override { Singletons::DestroyAll(); }
};

// A target in which only soul and charm can vary, so a filter's answer can depend on nothing else
// here. The other states are fixed to false.
struct Unit final : TargetableUnit {
    int soul = 1;
    bool isCharmed = false;

    explicit Unit(int nowSoul, bool charmed = false) : soul(nowSoul), isCharmed(charmed) {}
    int GetNowSoul() const override { return soul; }
    bool IsCharm() const override { return isCharmed; }
    bool IsEquipment() const override { return false; }
    bool IsHaveDignity() const override { return false; }
    bool IsEvolutioned() const override { return false; }
    bool IsDamaged() const override { return false; }
    bool AvailableAttack() const override { return false; }
};

TEST_F(MasterRulesTest, CardTextWrapsAndColoursGlossaryTerms) {
    FillMaster<BattleTerminologyMaster>(R"([{"u_id": 1, "name": "クイック"}, {"u_id": 2, "name": "無敵"}])");
    // The first text has 13 characters before the term, so a line of 16 ends after three more,
    // inside the term. The colour tags do not count towards the width, and the colour runs on over
    // the break. In the second, #n becomes a line break and ":2" does not hide the term. Two terms
    // joined by a slash stay plain, and an unclosed bracket does not keep a later term from being
    // coloured.
    const std::pair<const char*, const char*> cases[] = {
        {"あいうえおかきくけこさしす【クイック】", "あいうえおかきくけこさしす[f65200]【クイ\nック】[-]"},
        {"【無敵:2】#n「無敵」と「無敵」", "[f65200]【無敵:2】\n[-][f65200]「無敵」[-]と[f65200]「無敵」[-]"},
        {"【クイック/無敵】", "【クイック/無敵】"},
        {"【無敵 1<2 [無敵]", "【無敵 1<2 [f65200][無敵][-]"},
    };
    for (const auto& [comment, expected] : cases) {
        CardMasterValue card;
        card._comment = comment;
        // Called only once the text is set, since this row does not come from a table that would
        // prepare it.
        card.InitMember();
        EXPECT_EQ(card.GetViewComment(true), expected);
    }
    // Here the joined terms are taken apart, and the one that is not in the glossary is dropped.
    // The result does not follow the order of the text.
    EXPECT_THAT(BattleTerminologyMaster::Instance().SearchEmpasisName("【クイック/謎】「無敵」", false),
                ElementsAre("無敵", "クイック"));
}

TEST_F(MasterRulesTest, PacksDecideWhatIsAPrizeAndWhatCanBeCrafted) {
    auto& cards = FillMaster<CardMaster>(R"([{"card_id": 1, "pack_ids": "0:1", "special_card": 1, "collabo_card": 1},
                                             {"card_id": 2, "pack_ids": "1:19", "create_point": 50}])");
    EXPECT_TRUE(cards.TryGetValue(1)->IsInPack(0));
    EXPECT_TRUE(cards.TryGetValue(2)->IsInPack(1));
    EXPECT_FALSE(cards.TryGetValue(2)->IsInPack(2));

    // Less than nothing, so that even a card that costs no ether cannot be paid for.
    UserData::Instance().SetCardPoint(-1);
    // Reasons are flags that add up, so 71 means that four of them hold at once.
    EXPECT_EQ(cards.TryGetValue(1)->GetCannotCreateReason(), 1 + 2 + 4 + 64);
    // Exactly the price of card 2, which is enough.
    UserData::Instance().SetCardPoint(50);
    EXPECT_EQ(cards.TryGetValue(2)->GetCannotCreateReason(), CardMasterValue::kNone);
    EXPECT_EQ(cards.TryGetValue(2)->GetCannotSellReason(), CardMasterValue::kUnowned);
}

TEST_F(MasterRulesTest, TheBookOrdersByKindSoulRarityAndVersion) {
    // A card's soul is found through its status_id, so the characters are needed before the sort.
    FillMaster<CharacterMaster>(R"([{"character_id": 1, "soul": 1}, {"character_id": 2, "soul": 2}])");
    auto cards = FillMaster<CardMaster>(R"([{"card_id": 1, "kind": 2}, {"card_id": 2, "status_id": 2},
        {"card_id": 3, "status_id": 1, "rare": 2}, {"card_id": 4, "status_id": 1, "collabo_card": 1},
        {"card_id": 5, "status_id": 1, "special_card": 1}, {"card_id": 6, "status_id": 1}])")
                     .GetValueToList();
    CardMaster::SortCardsForBookListView(cards);
    // Card 6 is the plain one, and each lower id is set back by another key: special, collabo,
    // rarity, soul and kind. The expected order is the reverse of the ids, so leaving the list as
    // it was would fail.
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->_cardId, 6 - i);
}

TEST_F(MasterRulesTest, AUnitAnswersTriggersFromTheSetThatItsEquipmentSelects) {
    auto& units = FillMaster<CharacterMaster>(R"([
        {"character_id": 1, "support_ids": [10, 11, 12], "support_triggers": [1, 1], "support_trigger_categories": [1, 255]},
        {"character_id": 2, "support_ids": 10, "support_triggers": 1, "support_trigger_categories": 255,
         "equipment_support_ids": 20, "equipment_support_triggers": 1, "equipment_support_trigger_categories": 255}])");
    using enum CharacterTrigger;
    // Both entries have the trigger, but the first one that fits wins. Unit 1 has no equipment
    // set, so asking for it falls back on the ordinary one.
    EXPECT_EQ(units.TryGetValue(1)->GetSupportIdFromTrigger(true, kAttack, CardCategory::kDoll), 10u);
    EXPECT_EQ(units.TryGetValue(1)->GetSupportIdFromTrigger(false, kAttack, CardCategory::kNone), 11u);
    // The third support has no trigger of its own and is not picked up for any other; 0 means no
    // support.
    EXPECT_EQ(units.TryGetValue(1)->GetSupportIdFromTrigger(false, kDeath, CardCategory::kNone), 0u);
    EXPECT_EQ(units.TryGetValue(2)->GetSupportIdFromTrigger(true, kAttack, CardCategory::kNone), 20u);
}

TEST_F(MasterRulesTest, OnlyTheRulesDrawFromTheBattleGenerator) {
    FillMaster<BattleEmotionMaster>(
        R"([{"emotion_id": 1, "skin_id": 1, "kind": 3}, {"emotion_id": 2, "skin_id": 1, "kind": 3}])");
    // A copy, which stays where the shared generator stood and can be drawn from separately.
    Random expected = Random::Shared();
    SupportMasterValue support;
    support._damage = 2;

    EXPECT_TRUE(BattleEmotionMaster::Instance().GetValueFromKind(1, 3));
    EXPECT_EQ(CardMaster::Instance().GetRandomEquipmentCardId(CardClass::kSev), 0u);
    support.TryResetSoulWithRandom();
    // Picking an emotion, looking for equipment among no cards and a support without a random
    // range must not draw. An extra draw would shift each battle result that follows.
    EXPECT_EQ(Random::Shared().State(), expected.State());

    support._damageOfRandom = "1:3";
    support.TryResetDamageWithRandom();
    // The text names both ends, while Range leaves out its upper one, so "1:3" is drawn as
    // Range(1, 4) and gives 3, 4 or 5 in all.
    EXPECT_EQ(support._damage, 2u + expected.Range(1, 4));
    support._damageOfRandom = "-9:-9";
    support.TryResetDamageWithRandom();
    // At most 5 - 9 = -4, which is held at 0 because the damage is unsigned.
    EXPECT_EQ(support._damage, 0u);
}

TEST_F(MasterRulesTest, ASnapshotSharesTheRowUnlessTheBattleChangedIt) {
    const auto row = FillMaster<SupportMaster>(R"([{"support_id": 7, "soul": 1}])").TryGetValue(7);
    SupportMasterValueSnapshot record;
    row->MakeToSnapshot(record);
    // Compares the pointers: an unchanged snapshot gives back the table's own row, not a copy.
    EXPECT_EQ(SupportMasterValue::CreateFromSnapshot(Json(record)), row);

    record._soul = -4;
    // A changed value leads to a row of its own, so the table's row keeps its soul of 1 for other
    // users.
    EXPECT_EQ(SupportMasterValue::CreateFromSnapshot(Json(record))->_soul, -4);
    EXPECT_EQ(row->_soul, 1);
}

TEST_F(MasterRulesTest, TheTutorialOverlayChangesRowsInPlaceAndRestoresThem) {
    auto& supports =
        FillMaster<SupportMaster>(R"([{"support_id": 1, "soul": 1, "is_multiply_from_to_trash_count": 1}])");
    FillMaster<TutorialSupportMaster>(
        R"([{"support_id": 1, "soul": 3, "summon_card_ids": [5, 6]}, {"support_id": 2}])");
    const auto row = supports.TryGetValue(1);

    supports.OverwriteFromTutorialMaster();
    // The second call must not take the overlaid values for the originals, or the removal below
    // would restore a soul of 3.
    supports.OverwriteFromTutorialMaster();
    EXPECT_EQ(row->_soul, 3);
    EXPECT_THAT(row->GetSummonCardIds(), ElementsAre(5, 6));
    // The tutorial row does not name this column, so the value stays.
    EXPECT_TRUE(row->_isMultiplyFromToTrashCount);
    // Support 2 exists only in the overlay, which changes rows but adds none.
    EXPECT_FALSE(supports.ContainsFromPrimaryKey(2));

    supports.RemoveTutorialMaster();
    EXPECT_EQ(row->_soul, 1);
    EXPECT_FALSE(row->IsSummonSupport());
}

TEST_F(MasterRulesTest, TheSupportCardIndexFollowsCoincidingIdsAndCycles) {
    // The way to support 3 leads from card 1 over support 1, trick 1 (on a miss), support 2 and
    // charging row 2. Trick 1 also leads back to support 1, so the search has to remember where it
    // has been. It must do so for each table apart, because support 1 and trick 1 share a number
    // and would otherwise be taken for the same row.
    CardDatabase database;
    database.Initialize(
        FillMaster<CardMaster>(R"([{"card_id": 1, "kind": 2, "status_id": 1}, {"card_id": 2, "status_id": 4}])"),
        FillMaster<SupportMaster>(R"([{"support_id": 1, "trick_support_id": 1},
                                      {"support_id": 2, "charging_support_id": 2}, {"support_id": 3}])"),
        FillMaster<TrickSupportMaster>(R"([{"trick_support_id": 1, "support_id_at_hit": 1, "support_id_at_miss": 2}])"),
        FillMaster<ChargingSupportMaster>(R"([{"charging_support_id": 2, "released_support_id": 3}])"));
    EXPECT_TRUE(database.IsSupportCard(3));
    EXPECT_FALSE(database.IsSupportCard(4));
}

TEST_F(MasterRulesTest, TargetFiltersTestStatusesAndSoulBounds) {
    auto& filters = FillMaster<SupportTargetStatusMaster>(R"([
        {"support_id": 1, "soul_gt_or_equal": 3, "soul_lt_or_equal": 5, "charm_mode": 2},
        {"support_id": 2, "soul_lt_or_equal": -1}, {"support_id": 3, "equip_mode": 3}])");
    // Both bounds are included, so 3, 4 and 5 pass while 2 and 6 fail.
    for (int soul = 2; soul <= 6; ++soul) EXPECT_EQ(filters.IsTargetable(1, Unit(soul)), soul >= 3 && soul <= 5);
    // A soul of 4 is within the bounds, so only the charm can be the cause.
    EXPECT_FALSE(filters.IsTargetable(1, Unit(4, true)));
    EXPECT_TRUE(filters.IsTargetable(2, Unit(5)));
    EXPECT_THROW(filters.IsTargetable(3, Unit(1)), std::out_of_range);

    // The upper bound of -1 in row 2 is not a limit by itself. With a 4 passed in, that takes its
    // place, and a soul of 5 is too much.
    filters.SetOnValidateTargetable([](const auto& row, const auto& unit) { return row.IsTargetable(unit, 4); });
    EXPECT_FALSE(filters.IsTargetable(2, Unit(5)));
    // There is no row 9, and without a filter the unit passes.
    EXPECT_TRUE(filters.IsTargetable(9, Unit(5)));
}

TEST_F(MasterRulesTest, ACategoryCountDividesSigned) {
    auto& checks =
        FillMaster<CategoryCheckMaster>(R"([{"check_id": 1, "num": 2, "start_cnt": -3}, {"check_id": 2, "num": 0}])");
    // (0 - 3) / 2 is -1, cut towards zero; unsigned arithmetic would give a huge number. (8 - 3) /
    // 2 gives 2, and a divisor of 0 gives 0 instead of a crash.
    EXPECT_EQ(checks.TryGetValue(1)->CalcValue(0), -1);
    EXPECT_EQ(checks.TryGetValue(1)->CalcValue(8), 2);
    EXPECT_EQ(checks.TryGetValue(2)->CalcValue(8), 0);
}

TEST_F(MasterRulesTest, TheComputerFallsBackOnDefaultRows) {
    using enum BattleAiMaster::Type;
    using Decision = BattleAiStrengthMasterValue::DecisionType;
    auto& weights = FillMaster<BattleAiMaster>(R"([{"ai_id": 1, "class": 255, "type": 2, "pt_15": -7}])");
    const auto found = weights.GetValueToTypeList(CardClass::kCommon, 1, {kType1, kType2});
    // A type without a row is left out of the result, not entered as null.
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at(kType2)->_pt15, -7);
    EXPECT_TRUE(weights.GetValueToTypeList(CardClass::kCommon, 2, {kType2}).empty());

    auto& strengths =
        FillMaster<BattleAiStrengthMaster>(R"([{"ai_strength_id": 0}, {"ai_strength_id": 1, "decision_type": 9}])");
    EXPECT_EQ(strengths.GetValueOrDefault(0)->GetDecisionType(), Decision::kNormal);
    EXPECT_EQ(strengths.GetValueOrDefault(1)->GetDecisionType(), Decision::kVeryHard);
}

TEST_F(MasterRulesTest, APrebuiltDeckListsEveryCopy) {
    // Each pair is a card and its number of copies: 100 comes three times and 205 once, while
    // counts of 0 and -1 add nothing.
    EXPECT_EQ(
        FillMaster<DeckMaster>(R"([{"deck_id": 1, "card_ids": "100:3,7:0,8:-1,205:1"}])").TryGetValue(1)->GetCardIds(),
        "100:100:100:205");
}

}  // namespace
}  // namespace veltrune
