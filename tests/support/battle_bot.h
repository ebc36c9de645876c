#pragma once

#include <cstdint>
#include <vector>

#include "battle/model/player/player_data.h"
#include "engine/core/random.h"
#include "shared/php_define.h"
#include "support/battle_driver.h"

namespace veltrune {

/// Plays the local side at random, by touch, and now and then changes its mind. The same seed makes the same moves.
class BattleBot {
public:
    enum class Style {
        kFickle,
        /// Never changes its mind, and attacks whatever it can before it plays a card: it beats a weak opponent.
        kEager,
        /// At each decision picks one of its legal moves with equal chance, ending the turn being one of them, and
        /// then any target the game allows. It never changes its mind.
        kRandomMove,
    };

    BattleBot(BattleDriver& driver, int32_t seed, Style style = Style::kFickle)
        : _driver(driver), _random(seed), _style(style) {}

    /// Any two classes and any difficulty, with legal decks from all cards. The tables must be loaded.
    SoloBattle RandomBattle();
    std::vector<uint32_t> RandomDeck(CardClass deckClass);

    /// Waits until the game asks for something, and does one thing. False once the battle is over.
    bool Move();
    void PlayToEnd();

private:
    void Exchange();
    void ChooseSlot();
    void ChooseOption();
    // Each is false when there is nothing of its kind to do.
    bool PlayCard();
    bool Attack();
    bool Evolve();
    /// False when it chose to end the turn.
    bool RandomMove();

    // The legal moves of each kind.
    PlayerData::CardList PlayableCards() const;
    /// The slots of the units that have something to attack.
    std::vector<int> Attackers() const;
    std::vector<int> TargetsOf(int attacker) const;
    std::vector<int> Evolvable() const;

    void Play(const Ref<FieldCardController>& card);

    bool OneIn(int count) { return _random.Range(0, count) == 0; }
    /// A change of mind, which the eager bot never has.
    bool Dithers(int count) { return _style == Style::kFickle && OneIn(count); }
    bool IsRandomMove() const { return _style == Style::kRandomMove; }
    template <class T>
    const T& Pick(const std::vector<T>& list) {
        return list.at(_random.Range(0, static_cast<int>(list.size())));
    }

    BattleDriver& _driver;
    Random _random;
    Style _style;
    int _movesThisTurn = 0;
    bool _hasEvolved = false;
};

}  // namespace veltrune
