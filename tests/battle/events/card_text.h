#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "support/rules_fixture.h"

namespace veltrune {

/// One thing that a card's rules text promises, played with the game's own tables.
///
/// The side that is on turn first plays the card, and is called "own" here: its slots are 0-7 and the other side's
/// 8-15, as on the player's screen (front rows 0-3 and 8-11). Every slot of a row, its moves and its checks is seen
/// so.
///
/// To add a card: write a row in the table of its class (one file for each group of classes), with a board that
/// makes the text's outcome plain (a random target with one candidate, or a total), the play, and the outcome.
/// The plain units of `cardboards` fill a board without doing anything. A card needs a row for each of its forms
/// that its text names (combo, options, evolution), and every card of the class a row.
struct CardText {
    uint32_t card = 0;
    /// What the text says, as a name: "DebutDealsTwoToAnEnemy".
    std::string says = {};
    /// The deck's class, when it is not the card's.
    std::optional<CardClass> deckClass = std::nullopt;
    std::map<int, uint32_t> board = {};
    /// Own hand and trash before the play. Both sides draw from this deck.
    CardIds hand = {};
    CardIds deck = {};
    CardIds trash = {};
    /// Each runs until no event is left. See `cardmoves`.
    std::vector<Action> moves = {};

    /// The whole board afterwards, by slot.
    std::map<int, int> souls = {};
    /// Own hand afterwards, when given.
    std::optional<CardIds> handAfter = std::nullopt;
    Action check = {};
};

/// `INSTANTIATE_TEST_SUITE_P(Sev, CardTextTest, testing::ValuesIn(kSev), CardTextTest::NameOf);`
class CardTextTest : public RulesFixture, public testing::WithParamInterface<CardText> {
public:
    static std::string NameOf(const testing::TestParamInfo<CardText>& info);

    /// A board slot as seen from the side that plays.
    static int Seen(int slot);
    static PlayerData& Own();
    static PlayerData& Other();
    static Ref<FieldCharacterController> Unit(int slot);
    static std::map<int, int> SeenSouls();
    static CardIds HandOf(const PlayerData& player);
    static CardIds DeckOf(const PlayerData& player);
    /// The slots that the support could be aimed at now by the side on turn, as a player is offered them.
    static std::vector<int> Targets(uint32_t supportId);

protected:
    void PlayText(const CardText& text);
    /// That every card of the class is played by some row of the table.
    void ExpectEveryCardHasARow(CardClass cardClass, std::span<const CardText> table);
};

inline void PrintTo(const CardText& text, std::ostream* out) { *out << text.card << " " << text.says; }

/// What the tables build their boards from, with slots seen from the side that played first.
namespace cardboards {

/// Plain units that do nothing: soul 5, a doll of soul 2, and soul 8.
constexpr uint32_t kPlain = 91001;
constexpr uint32_t kDoll = 21500;
constexpr uint32_t kBig = 31503;

inline Ref<FieldCharacterController> At(int slot) { return CardTextTest::Unit(slot); }

}  // namespace cardboards

/// Moves, with slots seen from the side that played first. Cards are played by the side on turn.
namespace cardmoves {

/// From the hand, as a played card comes to both clients: a unit to `slot` with its debut aimed at `target`; a
/// support or equipment at `slot`. `choice` is the option of a choose-one card.
Action Play(uint32_t cardId, int slot = -1, int target = -1, int choice = -1, int secondTarget = -1);
Action Attack(int slot, int target);
/// Ends the turn of the side on turn.
Action PassTurn();
/// A support that the unit on `slot` uses, to set up a board (damage, say).
Action Use(int slot, uint32_t supportId, int target);
/// As the class ability does it, with the evolved unit's support aimed at `target`.
Action Evolve(int slot, int target = -1);
Action ExpectSouls(std::map<int, int> souls);

}  // namespace cardmoves
}  // namespace veltrune
