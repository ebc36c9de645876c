#pragma once

#include <string>
#include <vector>

#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "data/master_files.h"
#include "support/engine_fixture.h"

namespace veltrune {

/// The real board and two players without cards, driven directly: no event runs unless a test starts it.
class BoardFixture : public EngineFixture {
protected:
    static constexpr PlayerCamp kMy = PlayerCamp::kMy;
    static constexpr PlayerCamp kEnemy = PlayerCamp::kEnemy;

    BoardFixture() {
        Build(R"(<object name="SceneManager"><PlayerData camp="my"/><PlayerData camp="enemy"/></object>)");
        Build("<battleCamera/>");
        Build(R"(<include template="Prefabs/Battle/Board"/>)");
    }

    /// Adds a row, given as the columns that differ from the defaults.
    template <class Table>
    static typename Table::RowPtr AddRow(const char* keyColumn, uint32_t id, const std::string& columns) {
        Json row = Json::parse("{" + columns + "}");
        row[keyColumn] = id;
        server::MasterTable source;
        source.Append(MasterDocumentWith(Table::kDataName, Json::array({row}).dump()));
        Table::Instance().SetValue(server::PayloadOf(source.Rows()));
        return Table::Instance().GetValueFromPrimaryKey(id);
    }

    /// A new unit card with these columns of its unit row and of its card row.
    CardMasterValue::Ptr UnitCard(const std::string& unitColumns, const std::string& cardColumns = R"("rare": 1)") {
        AddRow<CharacterMaster>("character_id", ++_lastId, unitColumns);
        return AddRow<CardMaster>(
            "card_id", _lastId,
            fmt::format(R"("kind": 1, "class": 1, "contents_id": 11001, "status_id": {}, {})", _lastId, cardColumns));
    }

    /// A new support that targets a unit unless its columns say otherwise.
    SupportMasterValue::Ptr Support(const std::string& columns) {
        return AddRow<SupportMaster>("support_id", ++_lastId, R"("target2": 1, "enable_turn": -1, )" + columns);
    }

    static Ref<FieldController> Slot(int index) { return Field::GetFieldControllerFromFieldIndex(index); }

    static Ref<FieldCharacterController> Put(int index, const CardMasterValue::Ptr& card) {
        const auto unit = FieldCharacterController::Create(card, Field::CampOf(index), index, false, false);
        unit->SetPosition(Slot(index)->GetCharacterPosition());
        Slot(index)->Summon(unit);
        return unit;
    }
    Ref<FieldCharacterController> Put(int index, const std::string& unitColumns) {
        return Put(index, UnitCard(unitColumns));
    }

    /// The local player casts a support on a slot; with `tiedTo`, it lasts while that slot's unit stays.
    void Cast(int index, const std::string& columns, int tiedTo = -1) {
        Slot(index)->AddSupport(Support(columns), kMy, 0, tiedTo, -1, true, 0);
    }

    static std::vector<int> Indexes(const FieldControllerList& slots) {
        std::vector<int> indexes;
        for (const Ref<FieldController>& slot : slots) indexes.push_back(slot->GetFieldIndex());
        return indexes;
    }

    static void PassTurn() {
        for (const PlayerCamp camp : {kMy, kEnemy}) Field::GetField(camp)->TurnEnd();
        BattleManager::Instance().TurnEnd();
        for (const PlayerCamp camp : {kMy, kEnemy}) Field::GetField(camp)->TurnStart();
    }

    /// Starts an action and steps until it has called back, which must take time and happen only once.
    void Await(const std::function<void(Action)>& start) {
        const auto calls = std::make_shared<int>(0);
        start([calls] { ++*calls; });
        EXPECT_EQ(*calls, 0);
        EXPECT_TRUE(StepUntil([&] { return *calls > 0; }, 300));
        StepSeconds(1);
        EXPECT_EQ(*calls, 1);
    }

private:
    uint32_t _lastId = 0;
};

}  // namespace veltrune
