/*
 * Plays one side of a battle by reading the legal moves from the board and handing one at a time
 * to the driver as touches. Move is the single step: it waits for the game, answers an exchange or
 * a choice if one is open, and otherwise attacks, evolves, plays a card or ends the turn. The move
 * counter and the evolution flag last for one turn and are cleared when the bot ends it. Choices
 * draw on the one seeded generator, so adding or reordering a draw changes the battles a seed
 * gives.
 */
#include "support/battle_bot.h"

#include <algorithm>

#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// More than a turn has room for, so a turn that takes these goes round in circles.
constexpr int kMoveLimit = 200;
/// After these the bot stops trying moves that come to nothing.
constexpr int kPatience = 40;

// Gathers the field indexes, over both sides of the board, whose controller satisfies the
// predicate. The result is in ascending order, which keeps a later random pick repeatable.
template <class Predicate>
std::vector<int> SlotsWhere(Predicate predicate) {
    std::vector<int> slots;
    for (int index = 0; index < 2 * Field::kFieldObjectMax; ++index) {
        if (predicate(*Field::GetFieldControllerFromFieldIndex(index))) slots.push_back(index);
    }
    return slots;
}

// The highlight of a slot or unit is read from its render layer.
bool IsLit(const BehaviourBase& object) { return object.GetObject().GetLayer() == LayerKind::kDefault2; }

}  // namespace

SoloBattle BattleBot::RandomBattle() {
    const std::vector<CardClass> classes(std::begin(kDeckClasses), std::end(kDeckClasses));
    SoloBattle battle{.myClass = Pick(classes), .enemyClass = Pick(classes)};
    battle.myDeck = RandomDeck(battle.myClass);
    battle.enemyDeck = RandomDeck(battle.enemyClass);
    // Range leaves out its upper bound, as Pick relies on, so this gives 1, 2 or 3.
    battle.difficulty = static_cast<SingleDifficult>(_random.Range(1, 4));
    battle.seed = static_cast<int32_t>(_random.Next());
    return battle;
}

std::vector<uint32_t> BattleBot::RandomDeck(CardClass deckClass) {
    CardMaster::RowList pool = CardMaster::Instance().GetValueToList();
    // Leaves the cards a player can own that belong to this class or to the common one.
    std::erase_if(pool, [=](const CardMasterValue::Ptr& card) {
        return !card->_possession || (card->_class != deckClass && card->_class != CardClass::kCommon);
    });
    std::vector<uint32_t> deck;
    // Draws again whenever a card already has its full number of copies. The pool must hold enough
    // different cards to fill a deck within that limit, or the loop would not end.
    while (std::ssize(deck) < SettingMax::kBattleDeckCard) {
        const uint32_t cardId = Pick(pool)->_cardId;
        if (std::ranges::count(deck, cardId) < SettingMax::kUserCardUse) deck.push_back(cardId);
    }
    return deck;
}

void BattleBot::PlayToEnd() {
    while (Move()) {
    }
}

bool BattleBot::Move() {
    _driver.WaitForMove();
    if (BattleDriver::IsOver() || BattleDriver::IsGivenUp() || BattleDriver::IsTimedOut()) return false;
    // Choices and exchanges count too. Past kPatience a free move ends the turn and resets the
    // counter, so the limit is reached only when choices keep coming.
    if (++_movesThisTurn > kMoveLimit) throw DriveError("the turn does not end");

    if (BattleDriver::IsExchanging()) {
        Exchange();
    } else if (BattleDriver::IsChoosingSlot()) {
        ChooseSlot();
    } else if (BattleDriver::IsChoosingOption()) {
        // The eager bot tries to attack first, the fickle one does so half the time. Attack stands
        // again at the end so that a skipped attack is still made once there is nothing to evolve
        // or play. When each attempt returns false, the turn ends.
        ChooseOption();
    } else if (_movesThisTurn > kPatience || !(IsRandomMove() ? RandomMove()
                                                              : ((_style == Style::kEager || OneIn(2)) && Attack()) ||
                                                                    Evolve() || PlayCard() || Attack())) {
        _driver.EndTurn();
        _movesThisTurn = 0;
        _hasEvolved = false;
    }
    return true;
}

void BattleBot::Exchange() {
    std::vector<int> handIndexes;
    // Every set of cards is as likely as any other to the random mover.
    for (int index = 0; index < PlayerData::kFirstHandCard; ++index) {
        if (OneIn(IsRandomMove() ? 2 : 3)) handIndexes.push_back(index);
    }
    _driver.Exchange(handIndexes);
}

void BattleBot::ChooseSlot() {
    const std::vector<int> lit = SlotsWhere([](const FieldController& slot) {
        return IsLit(slot) || (slot.IsSummon() && IsLit(*slot.GetFieldCharacter()));
    });
    // The empty check comes first because Pick throws on an empty list. A tap beside the board
    // stands for backing out.
    if (lit.empty() || Dithers(15)) return _driver.TapBesideBoard();
    // One time in 15 the fickle bot taps any slot of either side, lit or not.
    _driver.TapSlot(Dithers(15) ? _random.Range(0, 2 * Field::kFieldObjectMax) : Pick(lit));
}

void BattleBot::ChooseOption() {
    if (Dithers(8)) return _driver.TapBesideBoard();
    _driver.TapOption(_random.Range(0, 2));
}

bool BattleBot::RandomMove() {
    enum class Kind { kPlay, kAttack, kEvolve, kEndTurn };
    const PlayerData::CardList cards = PlayableCards();
    const std::vector<int> attackers = Attackers(), evolvable = Evolvable();
    // Each entry holds a kind and an index into that kind's list. With two cards, one attacker and
    // one evolvable unit there are five entries, so the turn ends one time in five. An attacker is
    // one entry however many targets it has.
    std::vector<std::pair<Kind, size_t>> moves{{Kind::kEndTurn, 0}};
    for (size_t i = 0; i < cards.size(); ++i) moves.emplace_back(Kind::kPlay, i);
    for (size_t i = 0; i < attackers.size(); ++i) moves.emplace_back(Kind::kAttack, i);
    for (size_t i = 0; i < evolvable.size(); ++i) moves.emplace_back(Kind::kEvolve, i);

    const auto [kind, index] = Pick(moves);
    switch (kind) {
        case Kind::kPlay: Play(cards[index]); break;
        // Attackers lists only units with a target, so this Pick has something to choose from.
        case Kind::kAttack: _driver.Attack(attackers[index], Pick(TargetsOf(attackers[index]))); break;
        case Kind::kEvolve:
            _driver.Evolve(evolvable[index]);
            _hasEvolved = true;
            break;
        case Kind::kEndTurn: return false;
    }
    return true;
}

PlayerData::CardList BattleBot::PlayableCards() const { return Player(kMy).GetAvailableHand(); }

std::vector<int> BattleBot::Attackers() const {
    std::vector<int> attackers;
    for (const auto& slot : Side(kMy).SelectFieldControllersWhereSummoned()) {
        if (!TargetsOf(slot->GetFieldIndex()).empty()) attackers.push_back(slot->GetFieldIndex());
    }
    return attackers;
}

// Empty for a slot without a unit or with one that cannot attack now. The target itself judges
// whether the unit's range reaches it.
std::vector<int> BattleBot::TargetsOf(int attacker) const {
    const Ref<FieldCharacterController> unit = Field::GetFieldControllerFromFieldIndex(attacker)->GetFieldCharacter();
    if (!unit || !unit->AvailableAttack()) return {};
    return SlotsWhere([&](const FieldController& target) {
        return target.GetPlayerCamp() == kEnemy && target.IsSummon() &&
               target.AvailableAttackTarget(unit->GetAttackRange(), unit);
    });
}

std::vector<int> BattleBot::Evolvable() const {
    // _hasEvolved is set as soon as the bot tries, so it makes at most one attempt a turn.
    if (_hasEvolved || !Battle3DUI::GetInstance()->GetClassButton(kMy)->GetAvailableEvolution()) return {};
    return SlotsWhere(
        [](const FieldController& slot) { return slot.GetPlayerCamp() == kMy && slot.AvailableEvolution(); });
}

void BattleBot::Play(const Ref<FieldCardController>& card) {
    PlayerData& player = Player(kMy);
    std::optional<int> slot;
    if (card->IsCharacter()) {
        // The card's data depends on whether the combo is active, and that data names the side it
        // is summoned to.
        const PlayerCamp side = card->GetCharacterdata(player.IsCombo())->_summonableField == 0 ? kMy : kEnemy;
        const std::vector<int> free = Side(side).CreateSummonableFieldIndexes();
        // Without a free slot, or for a card that is no character, slot stays empty and the driver
        // drops the card at the board's centre.
        if (!free.empty()) slot = Pick(free);
    }
    _driver.PlayCard(player.GetHandIndex(card.Get()), slot);
}

bool BattleBot::PlayCard() {
    const PlayerData::CardList playable = PlayableCards();
    if (playable.empty()) return false;
    Play(Pick(playable));
    return true;
}

bool BattleBot::Attack() {
    const std::vector<int> attackers = Attackers();
    if (attackers.empty()) return false;
    _driver.Attack(attackers.front(), Pick(TargetsOf(attackers.front())));
    return true;
}

bool BattleBot::Evolve() {
    const std::vector<int> slots = Evolvable();
    if (slots.empty()) return false;
    _driver.Evolve(Pick(slots));
    return _hasEvolved = true;
}

}  // namespace veltrune
