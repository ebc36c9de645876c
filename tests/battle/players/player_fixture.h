/*
 * Starts a client with small hand-written master tables, a board and both players, and offers
 * short ways to seat a player and read card ids back. StartClient fills the tables before it
 * builds the scene, and Me and Enemy can be used only after that, because they dereference the
 * PlayerData objects the scene creates. Hand, deck and trash are all reduced to plain id lists so
 * that tests can compare them directly.
 */
#pragma once

#include <vector>

#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/support_rule_masters.h"
#include "data/master_files.h"
#include "engine/scene/template.h"
#include "support/game_test.h"

namespace veltrune {

/// Two players and a bare board in a running client, with a handful of cards.
class PlayerFixture : public GameTest {
protected:
    using Ids = std::vector<uint32_t>;

    // Units 1 to 6 have as much soul as their id.
    static constexpr uint32_t kRevenant = 7;    ///< Soul 1, and 2 more for each trip to the trash.
    static constexpr uint32_t kSpecialOne = 8;  ///< Another version of card 1.
    static constexpr uint32_t kSaboteur = 9;    ///< Is summoned on the opponent's side.
    static constexpr uint32_t kStrike = 20;     ///< Needs an enemy unit.
    static constexpr uint32_t kTrap = 21;
    // Offers cards 20 and 21 to choose from, so it stays playable when the strike alone has no
    // target.
    static constexpr uint32_t kStrikeOrTrap = 22;
    static constexpr uint32_t kGamble = 23;  ///< A trick whose hit needs an enemy unit.
    // Equipment, which needs a unit on its own side.
    static constexpr uint32_t kSword = 30;
    static constexpr uint32_t kBlessing = 90;  ///< A support row: soul +2.
    // The two extra skins belong to classes 4 and 5, while Seat uses skin 100 of class 1 unless
    // told otherwise.
    static constexpr uint32_t kGeshSkin = 400;
    static constexpr uint32_t kBrumSkin = 500;

    void SetUp() override { StartClient(); }

    /// Also restarts, keeping the data folder.
    void StartClient() {
        Start("");
        // Must precede the scene, so that the objects created below find their rows.
        FillTables();
        Template::FromXml(R"(<scene>
            <battleCamera/>
            <include template="Prefabs/Battle/Board" name="Board"/>
            <object name="SceneManager"><PlayerData camp="my"/><PlayerData camp="enemy"/></object>
        </scene>)")
            ->InstantiateChildren();
        // Gives the new objects a first frame before a test touches them.
        Step();
    }

    static PlayerData& Me() { return *PlayerData::GetPlayerData(PlayerCamp::kMy); }
    static PlayerData& Enemy() { return *PlayerData::GetPlayerData(PlayerCamp::kEnemy); }
    static CardMasterValue::Ptr Card(uint32_t id) { return CardMaster::Instance().GetValueFromPrimaryKey(id); }
    static SupportMasterValue::Ptr Blessing() { return SupportMaster::Instance().GetValueFromPrimaryKey(kBlessing); }

    // Replaces the deck but adds to the hand: seating a player with 2 cards and then with 6 leaves
    // 8. Deck ids run from the top down, and an id of 0 is left out. Ids in the hand need a row in
    // CardMaster.
    static void Seat(PlayerData& player, const Ids& deck, const Ids& hand = {}, uint32_t skinId = 100) {
        player.Init(deck, skinId, 0, "テスト", 0, 0);
        for (const uint32_t id : hand) player.AddHand(FieldCardController::Create(player.GetPlayerCamp(), Card(id), 0));
    }
    static void PlayAgainst(BattleManager::EnemyType enemy) {
        BattleManager::Instance().Init(BattleKind::kCasual, PlayerCamp::kMy, PlayerCamp::kMy, enemy, 0,
                                       SingleDifficult::kHard);
    }

    static Ids IdsOf(const PlayerData::CardList& cards) {
        Ids ids;
        for (const auto& card : cards) ids.push_back(card->GetCardId());
        return ids;
    }
    static Ids IdsOf(const std::vector<PlayerTrashEntity>& entities) {
        Ids ids;
        for (const auto& entity : entities) ids.push_back(entity.CardMasterRecord()->_cardId);
        return ids;
    }
    // Lists the deck from the top, which is the order in which cards are drawn.
    static Ids DeckOf(const PlayerData& player) {
        Ids ids;
        for (const auto& card : player.GetDeckList()) ids.push_back(card.GetCardMaster()->_cardId);
        return ids;
    }
    static Ids HandOf(const PlayerData& player) { return IdsOf(player.GetHandList()); }
    static Ids TrashOf(const PlayerData& player) { return IdsOf(player.GetTrash().Entities()); }

private:
    static void FillTables() {
        FillMaster<LeaderSkinMaster>(
            R"([{"skin_id": 100, "class": 1}, {"skin_id": 400, "class": 4}, {"skin_id": 500, "class": 5}])");
        // Sleeves are the exception to the hand-written rows: they are read from the first of the
        // table's own documents.
        FillMaster<SleeveMaster>(DumpJson(MasterDocuments(SleeveMaster::kDataName).front().at("rows")));
        // Each number here feeds an expected value in the tests: the bonus of 10 on unit 1 counts
        // when it is sacrificed from the hand, and unit 9 is the one summoned on the other side.
        FillMaster<CharacterMaster>(R"([
            {"character_id": 1, "soul": 1, "sacrifice_bonus": 10}, {"character_id": 2, "soul": 2},
            {"character_id": 3, "soul": 3}, {"character_id": 4, "soul": 4}, {"character_id": 5, "soul": 5},
            {"character_id": 6, "soul": 6}, {"character_id": 9, "soul": 1, "summonable_field": 1},
            {"character_id": 7, "soul": 1, "support_ids": "91", "support_triggers": "32", "support_end_triggers": "0",
             "support_trigger_categories": "0"}])");
        // Rows 20 and 21 differ in target2 alone, which is what makes the strike depend on an
        // enemy unit and the trap not.
        FillMaster<SupportMaster>(R"([
            {"support_id": 20, "target1": 2, "target2": 1, "target3": 1, "damage": 1},
            {"support_id": 21, "target1": 2, "target2": 2, "target3": 1, "damage": 1},
            {"support_id": 23, "trick_support_id": 1},
            {"support_id": 90, "target1": 1, "target2": 3, "target3": 4, "soul": 2},
            {"support_id": 91, "soul": 2, "is_multiply_from_to_trash_count": 1}])");
        FillMaster<TrickSupportMaster>(R"([{"trick_support_id": 1, "trick_count": 1, "support_id_at_hit": 20}])");
        FillMaster<EquipmentMaster>(R"([{"equipment_id": 30, "target": 1}])");

        Json cards = Json::parse(R"([
            {"card_id": 1, "class": 1, "category": 1}, {"card_id": 2, "rare": 4, "category": 1},
            {"card_id": 3, "class": 1, "category": 1}, {"card_id": 4, "rare": 4},
            {"card_id": 5, "class": 1, "category": 1}, {"card_id": 6, "rare": 4}, {"card_id": 7},
            {"card_id": 8, "contents_id": 1, "status_id": 1}, {"card_id": 9},
            {"card_id": 20, "kind": 2, "rare": 3}, {"card_id": 21, "kind": 2},
            {"card_id": 22, "kind": 2, "status_id": 20, "select_card_ids": "20:21"}, {"card_id": 23, "kind": 2},
            {"card_id": 30, "kind": 3}])");
        // An id left out falls back to the card's own, so card 5 finds character 5 and card 30
        // finds equipment 30. Card 8 keeps contents and status 1, which makes it a version of card
        // 1, and card 22 keeps status 20.
        for (Json& card : cards) {
            for (const char* key : {"contents_id", "status_id"}) {
                if (!card.contains(key)) card[key] = card["card_id"].get<int>();
            }
            // One view serves all the cards, as no test here depends on their pictures.
            card["view_id"] = 11001;
        }
        FillMaster<CardMaster>(DumpJson(cards));
    }
};

}  // namespace veltrune
