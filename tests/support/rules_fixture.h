#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "engine/core/ref.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"
#include "support/engine_fixture.h"

namespace veltrune {

class FieldCharacterController;
class PlayerData;

using CardIds = std::vector<uint32_t>;

/// A board and hands, what is done, and what comes of it. The local player is on turn.
struct RulesCase {
    std::string name = {};
    /// Master rows by table, without "_master": `"support": [{"support_id": 100, "preset": "enemy", "damage": 2}]`.
    /// Each unit, support and equipment row also gets a card of its id, which a "card" row may change. Units 1 to 9
    /// always exist: their soul is their id, and the odd ones are of category 1.
    std::string rows = {};
    /// The game's own tables in place of `rows`.
    bool usesCardSet = false;
    CardClass deckClass = CardClass::kSev;
    /// Cards by slot.
    std::map<int, uint32_t> board = {};
    CardIds hand = {};
    /// The opponent has the same class and deck.
    CardIds deck = {};
    CardIds trash = {};
    /// Each runs until no event is left.
    std::vector<Action> moves = {};

    /// The whole board afterwards, by slot.
    std::map<int, int> souls = {};
    // These are checked only when given.
    std::optional<CardIds> handAfter = {};
    std::optional<CardIds> trashAfter = {};
    Action check = {};
};

/// The real board, players, events and animations, without a window, a HUD or a server.
class RulesFixture : public EngineFixture {
public:
    static PlayerData& Me();
    static Ref<FieldCharacterController> UnitAt(int slot);
    static std::map<int, int> Souls();

protected:
    /// Lays out the case's rows, board and cards, and seeds the generator.
    void Arrange(const RulesCase& rules);
    /// Runs events as the battle scene does. False when they did not come to an end.
    [[nodiscard]] bool Settle();
    /// Arranges, moves and checks.
    void Play(const RulesCase& rules);
};

/// `INSTANTIATE_TEST_SUITE_P(Topic, RulesTest, testing::ValuesIn(kCases), RulesTest::NameOf);`
class RulesTest : public RulesFixture, public testing::WithParamInterface<RulesCase> {
public:
    static std::string NameOf(const testing::TestParamInfo<RulesCase>& info) { return info.param.name; }
};

inline void PrintTo(const RulesCase& rules, std::ostream* out) { *out << rules.name; }

/// The moves of a case. Cards are played by the side on turn, and need not be in its hand.
namespace moves {

Action Summon(uint32_t cardId, int slot);
Action Cast(uint32_t supportId, int slot = -1);
Action Equip(uint32_t cardId, int slot);
/// The unit on `slot` uses the support.
Action Use(int slot, uint32_t supportId, int target);
Action Attack(int slot, int target);
Action PassTurn();
/// As a record, the way the opponent's plays arrive: from the hand, with its motions and debut supports.
Action PlayCard(uint32_t cardId, int slot, int target = -1, int choice = -1, int secondTarget = -1);
/// Checks the board between two moves.
Action ExpectSouls(std::map<int, int> souls);

}  // namespace moves
}  // namespace veltrune
