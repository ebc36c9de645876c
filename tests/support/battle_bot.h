#pragma once

#include <cstdint>
#include <vector>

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

    bool OneIn(int count) { return _random.Range(0, count) == 0; }
    /// A change of mind, which the eager bot never has.
    bool Dithers(int count) { return _style == Style::kFickle && OneIn(count); }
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
