#include "support/rules_fixture.h"

#include "battle/events/field_event_manager.h"
#include "battle/events/handlers/field_event_summon.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "data/data_manager.h"
#include "data/master/card_database.h"
#include "data/master_files.h"
#include "engine/core/random.h"
#include "framework/scene/ui_root_manager.h"

namespace veltrune {
namespace {

constexpr int kPlainUnitCount = 9;
constexpr uint32_t kPictureId = 11001;
constexpr int kMaxFramesOfAMove = 3600;

FieldEventManager& Events() { return FieldEventManager::Instance(); }

PlayerCamp OnTurn() { return BattleManager::Instance().GetNowPlayerCamp(); }

CardMasterValue::Ptr Card(uint32_t id) { return CardMaster::Instance().GetValueFromPrimaryKey(id); }

/// Fills a table with these rows or, for null, with the game's own. Either way the game's defaults and presets hold.
void LoadTable(const std::string& dataName, const Json& rows) {
    server::MasterTable source;
    for (Json document : MasterDocuments(dataName)) {
        if (!rows.is_null()) document["rows"] = Json::array();
        source.Append(document);
    }
    if (!rows.is_null()) source.Append({{"rows", rows}});
    TableRegistry::Find(dataName)->SetValue(server::PayloadOf(source.Rows()));
}

Json CardsOf(const Json& tables) {
    Json cards = Json::array();
    const std::pair<std::string, CardKind> kinds[] = {
        {"character", CardKind::kCharacter}, {"support", CardKind::kSupport}, {"equipment", CardKind::kEquipment}};
    for (const auto& [table, kind] : kinds) {
        for (const Json& row : tables.value(table, Json::array())) {
            const int id = row.at(table + "_id");
            Json card = {{"card_id", id},
                         {"contents_id", id},
                         {"status_id", id},
                         {"view_id", kPictureId},
                         {"class", 1},
                         {"kind", kind},
                         {"category", id <= kPlainUnitCount ? id % 2 : 0}};
            for (const Json& changes : tables.value("card", Json::array())) {
                if (changes.at("card_id") == id) card.update(changes);
            }
            cards.push_back(card);
        }
    }
    return cards;
}

Json TablesOf(const RulesCase& rules) {
    Json tables = Json::parse("{" + rules.rows + "}");
    if (rules.usesCardSet) {
        for (const char* table :
             {"character", "support", "equipment", "card", "trick_support", "charging_support", "support_sacrifice",
              "support_trash_summon", "status_check_append", "append_card_effects", "category_check",
              "support_target_status", "battle_target_status"}) {
            tables[table] = nullptr;
        }
        return tables;
    }
    for (int id = 1; id <= kPlainUnitCount; ++id) tables["character"].push_back({{"character_id", id}, {"soul", id}});
    tables["card"] = CardsOf(tables);
    return tables;
}

void LoadTables(const Json& tables) {
    for (const auto& [table, tableRows] : tables.items()) LoadTable(table + "_master", tableRows);
    for (const char* table : {"leader_skin_master", "sleeve_master"}) LoadTable(table, nullptr);
    DataManager::Instance().GetCardDatabase().Initialize(CardMaster::Instance(), SupportMaster::Instance(),
                                                         TrickSupportMaster::Instance(),
                                                         ChargingSupportMaster::Instance());
}

CardIds HandOf(const PlayerData& player) {
    CardIds ids;
    for (const auto& card : player.GetHandList()) ids.push_back(card->GetCardId());
    return ids;
}

CardIds TrashOf(const PlayerData& player) {
    CardIds ids;
    for (const auto& entity : player.GetTrash().Entities()) ids.push_back(entity.CardMasterRecord()->_cardId);
    return ids;
}

}  // namespace

PlayerData& RulesFixture::Me() { return *PlayerData::GetPlayerData(PlayerCamp::kMy); }

Ref<FieldCharacterController> RulesFixture::UnitAt(int slot) { return FieldEventBase::CharacterAt(slot); }

std::map<int, int> RulesFixture::Souls() {
    std::map<int, int> souls;
    for (const Ref<FieldController>& slot : Field::SelectAllFieldControllersWhereSummoned()) {
        souls[slot->GetFieldIndex()] = slot->GetFieldCharacter()->GetNowSoul();
    }
    return souls;
}

void RulesFixture::Arrange(const RulesCase& rules) {
    LoadTables(TablesOf(rules));
    BattleManager::Instance().Init(BattleKind::kStory, PlayerCamp::kMy, PlayerCamp::kMy, BattleManager::EnemyType::kNPC,
                                   0, SingleDifficult::kEasy);
    Build(R"(<object name="SceneManager"><PlayerData camp="my"/><PlayerData camp="enemy"/></object>)");
    Build("<battleCamera/>");
    UIRootManager::Create();
    Build(R"(<include template="Prefabs/Battle/Board"/>)");

    const uint32_t skinId = static_cast<uint32_t>(rules.deckClass) * 100;
    Me().Init(rules.deck, skinId, 0, "自分", 0, 0);
    PlayerData::GetPlayerData(PlayerCamp::kEnemy)->Init(rules.deck, skinId, 0, "相手", 0, 0);
    for (const uint32_t id : rules.hand) Me().AddHand(FieldCardController::Create(PlayerCamp::kMy, Card(id), 0));
    for (const uint32_t id : rules.trash) Me().GetTrash().Add(id, 0);
    for (const auto& [slot, id] : rules.board) {
        FieldEventSummon::InstantiateCharacter(Card(id), *FieldEventBase::SlotAt(slot), false, false)->AwakeCharacter();
    }
    Step();
    Random::Shared().Seed(1);
}

bool RulesFixture::Settle() {
    return StepUntil(
        [] {
            Events().EventStart();
            return !Events().IsEvent();
        },
        kMaxFramesOfAMove);
}

void RulesFixture::Play(const RulesCase& rules) {
    Arrange(rules);
    for (const Action& move : rules.moves) {
        move();
        ASSERT_TRUE(Settle()) << "an event did not end";
    }
    // Whatever is still playing must neither change the outcome nor end an event again.
    StepSeconds(3);
    EXPECT_FALSE(Events().IsEvent());
    EXPECT_EQ(Souls(), rules.souls);
    EXPECT_EQ(HandOf(Me()), rules.handAfter.value_or(HandOf(Me())));
    EXPECT_EQ(TrashOf(Me()), rules.trashAfter.value_or(TrashOf(Me())));
    Call(rules.check);
}

namespace moves {

Action Summon(uint32_t cardId, int slot) {
    return [=] { Events().Summon(cardId, slot, OnTurn(), /*mainEvent=*/true, /*isCombo=*/false, /*isHand=*/true); };
}

Action Cast(uint32_t supportId, int slot) {
    return [=] { Events().UseSupport(supportId, slot, OnTurn(), -1, /*mainEvent=*/true, /*isCombo=*/false); };
}

Action Equip(uint32_t cardId, int slot) {
    return [=] { Events().UseEquipment(cardId, slot, OnTurn(), /*mainEvent=*/true, /*isCombo=*/false); };
}

Action Use(int slot, uint32_t supportId, int target) {
    return [=] {
        Events().UseCharacterSupport(slot, target, RulesFixture::UnitAt(slot)->GetCardId(), supportId, -1, false);
    };
}

Action Attack(int slot, int target) {
    return [=] { Events().Attack(slot, target, /*useAttackSupport=*/true); };
}

Action PassTurn() {
    return [] {
        for (const PlayerCamp camp : {OnTurn(), OtherCamp(OnTurn())}) Field::GetField(camp)->TurnEnd();
        BattleManager::Instance().TurnEnd();
        for (const PlayerCamp camp : {OnTurn(), OtherCamp(OnTurn())}) Field::GetField(camp)->TurnStart();
    };
}

Action PlayCard(uint32_t cardId, int slot, int target, int choice, int secondTarget) {
    return [=] {
        PlayerData& player = *PlayerData::GetNowPlayerData();
        UseCardEventModel play(OnTurn(), cardId, player.GetHandCount());
        player.AddHand(FieldCardController::Create(OnTurn(), Card(cardId), 0));
        play.InitForSummon(slot, choice, target, secondTarget);
        Events().UseCard(play);
    };
}

Action ExpectSouls(std::map<int, int> souls) {
    return [=] { EXPECT_EQ(RulesFixture::Souls(), souls); };
}

}  // namespace moves
}  // namespace veltrune
