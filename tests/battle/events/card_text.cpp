#include "battle/events/card_text.h"

#include <algorithm>
#include <utility>

#include "battle/events/field_event_manager.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/scene/battle_scene_manager.h"

namespace veltrune {
namespace {

// The side that plays is the one that a record of the opponent's plays comes from: the events of such a play are
// the ones that both clients queue, with its motions and debut supports.
constexpr PlayerCamp kOwn = PlayerCamp::kEnemy;
constexpr int kSideSize = 8;

/// Set by a turn's end, which waits for the supports that it sets off before the turn passes.
bool isPassingTurn = false;

CardMasterValue::Ptr Card(uint32_t id) { return CardMaster::Instance().GetValueFromPrimaryKey(id); }

std::map<int, uint32_t> SeenBoard(const std::map<int, uint32_t>& board) {
    std::map<int, uint32_t> seen;
    for (const auto& [slot, id] : board) seen[CardTextTest::Seen(slot)] = id;
    return seen;
}

/// A card's id holds its class as its fifth digit from the right; the common cards' decks are of class 1.
CardClass ClassOfId(uint32_t cardId) {
    const int digit = static_cast<int>(cardId % 100000 / 10000);
    return digit >= 1 && digit <= 5 ? static_cast<CardClass>(digit) : CardClass::kSev;
}

uint32_t EvolvedCardOf(const FieldCharacterController& unit) {
    const uint32_t supportId =
        unit.GetCharacterData()->GetSupportIdFromTrigger(false, CharacterTrigger::kEvolution, CardCategory::kNone);
    const auto support = SupportMaster::Instance().TryGetValue(supportId);
    return support ? support->_evolutionCardId : 0;
}

}  // namespace

std::string CardTextTest::NameOf(const testing::TestParamInfo<CardText>& info) {
    return std::to_string(info.param.card) + "_" + info.param.says;
}

int CardTextTest::Seen(int slot) { return slot < 0 ? slot : (slot + kSideSize) % (2 * kSideSize); }

PlayerData& CardTextTest::Own() { return *PlayerData::GetPlayerData(kOwn); }

PlayerData& CardTextTest::Other() { return *PlayerData::GetPlayerData(OtherCamp(kOwn)); }

Ref<FieldCharacterController> CardTextTest::Unit(int slot) { return UnitAt(Seen(slot)); }

std::map<int, int> CardTextTest::SeenSouls() {
    std::map<int, int> souls;
    for (const auto& [slot, soul] : Souls()) souls[Seen(slot)] = soul;
    return souls;
}

CardIds CardTextTest::HandOf(const PlayerData& player) {
    CardIds ids;
    for (const auto& card : player.GetHandList()) ids.push_back(card->GetCardId());
    return ids;
}

CardIds CardTextTest::DeckOf(const PlayerData& player) {
    CardIds ids;
    for (const auto& card : player.GetDeckList()) ids.push_back(card.GetCardMaster()->_cardId);
    return ids;
}

std::vector<int> CardTextTest::Targets(uint32_t supportId) {
    std::vector<int> slots;
    const auto support = SupportMaster::Instance().GetValueFromPrimaryKey(supportId);
    BattleSceneManager::CheckSupportSelectTarget(
        SupportUtils::GetTargetField(*support), *FieldEventModel::MakeStubCard(supportId), false, nullptr, false,
        [&](const Ref<FieldController>& slot) { slots.push_back(Seen(slot->GetFieldIndex())); });
    std::ranges::sort(slots);
    return slots;
}

void CardTextTest::PlayText(const CardText& text) {
    Arrange({.usesCardSet = true,
             .deckClass = text.deckClass.value_or(ClassOfId(text.card)),
             .board = SeenBoard(text.board),
             .deck = text.deck});
    ASSERT_TRUE(CardMaster::Instance().TryGetValue(text.card)) << "no card " << text.card;
    // The other side's turn ends quietly: what comes of it belongs to no card under test.
    isPassingTurn = false;
    moves::PassTurn()();
    ASSERT_TRUE(Settle());
    for (const uint32_t id : text.hand) Own().AddHand(FieldCardController::Create(kOwn, Card(id), 0));
    for (const uint32_t id : text.trash) Own().GetTrash().Add(id, 0);

    for (const Action& move : text.moves) {
        move();
        ASSERT_TRUE(Settle()) << "an event did not end";
        if (std::exchange(isPassingTurn, false)) {
            moves::PassTurn()();
            ASSERT_TRUE(Settle()) << "an event of the turn's start did not end";
        }
    }
    // Whatever is still playing must neither change the outcome nor end an event again.
    StepSeconds(3);
    EXPECT_FALSE(FieldEventManager::Instance().IsEvent());
    EXPECT_EQ(SeenSouls(), text.souls);
    if (text.handAfter) EXPECT_EQ(HandOf(Own()), *text.handAfter);
    Call(text.check);
}

void CardTextTest::ExpectEveryCardHasARow(CardClass cardClass, std::span<const CardText> table) {
    Arrange({.usesCardSet = true});
    std::set<uint32_t> played;
    for (const CardText& text : table) played.insert(text.card);
    CardIds missing;
    for (const auto& card : CardMaster::Instance().FindAll([&](const CardMasterValue& row) {
             return row.GetClass() == cardClass && !played.contains(row._cardId);
         })) {
        missing.push_back(card->_cardId);
    }
    EXPECT_EQ(missing, CardIds()) << "cards of class " << static_cast<int>(cardClass) << " without a row";
}

namespace cardmoves {

Action Play(uint32_t cardId, int slot, int target, int choice, int secondTarget) {
    return moves::PlayCard(cardId, CardTextTest::Seen(slot), CardTextTest::Seen(target), choice,
                           CardTextTest::Seen(secondTarget));
}

// As the computer attacks: the units that react to an attack are told first.
Action Attack(int slot, int target) {
    return [=] {
        const Ref<FieldCharacterController> unit = CardTextTest::Unit(slot);
        ASSERT_TRUE(unit) << "no unit on " << slot;
        Field::CheckAnotherCharacterAttackInducingSupport(CardTextTest::Seen(slot), *unit);
        moves::Attack(CardTextTest::Seen(slot), CardTextTest::Seen(target))();
    };
}

Action PassTurn() {
    return [] {
        FieldEventManager::Instance().UseTurnEndSupports();
        isPassingTurn = true;
    };
}

Action Use(int slot, uint32_t supportId, int target) {
    return moves::Use(CardTextTest::Seen(slot), supportId, CardTextTest::Seen(target));
}

Action Evolve(int slot, int target) {
    return [=] {
        const Ref<FieldCharacterController> unit = CardTextTest::Unit(slot);
        ASSERT_TRUE(unit) << "no unit on " << slot;
        FieldEventManager::Instance().EnemyEvolution(EvolvedCardOf(*unit), CardTextTest::Seen(slot),
                                                     CardTextTest::Seen(target));
    };
}

Action ExpectSouls(std::map<int, int> souls) {
    return [=] { EXPECT_EQ(CardTextTest::SeenSouls(), souls); };
}

}  // namespace cardmoves
}  // namespace veltrune
