/*
 * Checks when summon effects call back, where staged entrances leave a unit, and which keyword
 * lies under a touch. The tests fill the master tables with only the rows they need and then step
 * frames by hand, so timing is counted in frames. Callbacks record the frame or position at the
 * moment they run, and the records are compared afterwards.
 */
#include <fmt/format.h>

#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "data/master/battle_terminology_master.h"
#include "engine/draw/text_mesh.h"
#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "framework/scene/ui_root_manager.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/summon/summon_effect_manager.h"
#include "players/player_fixture.h"

namespace veltrune {
namespace {

class BattleModelTest : public PlayerFixture {
protected:
    /// The card table's only row, a unit.
    static CardMasterValue::Ptr OnlyCard(uint32_t contentsId, std::string_view comment = "") {
        // Doubled braces are literal ones to the formatter; the two single pairs take the contents
        // id and the comment.
        FillMaster<CardMaster>(fmt::format(
            R"([{{"card_id": 1, "contents_id": {}, "status_id": 1, "kind": 1, "rare": 4, "class": 1, "comment": "{}"}}])",
            contentsId, comment));
        return Card(1);
    }
};

TEST_F(BattleModelTest, EverySummonEffectLetsTheSummonGoOnOnceAtItsMoment) {
    // Each pair is a contents id and the frame on which its callback is due.
    const std::pair<uint32_t, int> frames[] = {{11001, 0},  {21028, 24}, {31000, 1},  {31002, 27}, {31016, 24},
                                               {41004, 27}, {41007, 30}, {51007, 12}, {51020, 18}};
    for (const auto& [contentsId, due] : frames) {
        // Captured by reference, so a call records the frame it falls in. A 0 means that it came
        // from within `PlayEffect`, before any step.
        int frame = 0;
        std::vector<int> calls;
        SummonEffectManager::Instance().PlayEffect(OnlyCard(contentsId), Field::GetFieldControllerFromFieldIndex(5),
                                                   [&] { calls.push_back(frame); });
        // Runs 89 frames, well past the latest due frame of 30, so that a second call would be
        // recorded too.
        for (frame = 1; frame < 90; ++frame) Step();
        ASSERT_EQ(calls.size(), 1u) << contentsId;
        EXPECT_NEAR(calls[0], due, 1) << contentsId;
    }
}

TEST_F(BattleModelTest, EveryStagedEntranceEndsWithTheUnitOnItsSlot) {
    Seat(Me(), {});
    const Vec3 place(3.55f, 0.05f, -2.37f);
    for (const uint32_t contentsId : {91000, 91010, 91011}) {
        const auto unit = FieldCharacterController::Create(OnlyCard(contentsId), PlayerCamp::kMy, 2, false, false);
        unit->SetPosition(place);
        std::vector<Vec3> finishes;
        SummonEffectManager::Instance().PlayAnimation(unit, [&] { finishes.push_back(unit->GetPosition()); });
        // Checked before any step: 91000 stays on its place, while the other two must already have
        // been moved away from it.
        EXPECT_EQ(unit->GetPosition() == place, contentsId == 91000);
        Step(120);
        // One comparison covers both the count and the place: a second finish, or one away from
        // the slot, fails.
        EXPECT_EQ(finishes, std::vector{place}) << contentsId;
    }
}

TEST_F(BattleModelTest, ATouchOnTheRulesTextFindsTheKeywordDrawnThere) {
    UIRootManager::Create();
    FillMaster<BattleTerminologyMaster>(R"([{"u_id": 1, "name": "クイック"}])");
    // `#n` starts the second row. There 味方に【 fills columns 0 to 3 and クイック columns 4 to 7, which
    // are the places touched below.
    const auto card =
        FieldCardController::CreateForUI(PlayerCamp::kMy, OnlyCard(11000, "ソウル+1。#n味方に【クイック】"), 0);
    card->ShowDetail();
    // Moved, turned over and enlarged, so that the lookup has to take the card's whole transform
    // into account.
    card->SetPosition(6, 10, -10);
    card->SetRotate(0, 0, 180);
    card->SetLocalScale(2);

    const Ref<TextMesh> text = card->GetChildren<TextMesh>("Controller/Detail/Text");
    const auto wordAt = [&](float column, float row) {
        // Half the text's height is one of its two rows, negative because rows run downwards.
        // Adding 0.5 aims at the middle of a cell: column 4 of row 1 lies 4.5 cells across and 1.5
        // down.
        const Vec2 cell(text->FontSize(), -text->LocalBounds().height / 2);
        const Vec3 point = text->GetObject().TransformPoint(Vec3(cell * (Vec2(column, row) + 0.5f), 0));
        Input::InjectPointerDown(Camera::Main()->WorldToScreenPoint(point));
        Step();
        // Read while the pointer is still down; the release below gets its own step so that the
        // next touch starts afresh.
        const std::string word = card->GetTouchWord();
        Input::InjectPointerUp({});
        Step();
        return word;
    };
    EXPECT_EQ(wordAt(4, 1), "クイック");
    EXPECT_EQ(wordAt(7, 1), "クイック");
    EXPECT_EQ(wordAt(2, 1), "");
    EXPECT_EQ(wordAt(4, 0), "");
}

}  // namespace
}  // namespace veltrune
