#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "shared/php_define.h"
#include "support/local_game.h"
#include "support/ui_driver.h"

namespace veltrune {

/// A practice battle. An empty deck stands for the class's prebuilt one.
struct SoloBattle {
    CardClass myClass = CardClass::kSev;
    std::vector<uint32_t> myDeck = {};
    CardClass enemyClass = CardClass::kRud;
    std::vector<uint32_t> enemyDeck = {};
    SingleDifficult difficulty = SingleDifficult::kEasy;
    /// In place of the strength that goes with the difficulty.
    std::optional<uint32_t> strengthId = std::nullopt;
    int32_t seed = 1;
};

/// Makes the local player's moves with real touches. Slots are board indexes: 0-7 are the player's, 8-15 the
/// opponent's. A move returns when the finger lifts; `WaitForMove` waits for what it set off.
class BattleDriver {
public:
    explicit BattleDriver(UiDriver& ui) : _ui(ui) {}

    /// Starts the client afresh as the veteran, with all tables loaded, in `scene` (by default one that shows nothing).
    static void LogIn(LocalGame& game, const std::string& scene = "LobbyScene");
    /// After `LogIn`. Returns when the opening hand can be exchanged.
    void Start(const SoloBattle& battle);
    /// After `LogIn`: goes on with the battle that the last client left.
    void Resume();

    static bool IsExchanging();
    static bool IsWaitingForMove();
    static bool IsChoosingSlot();
    static bool IsChoosingOption();
    static bool IsOver();
    /// The battle has ended without a result, on the server's verdict.
    static bool IsGivenUp();
    /// The way back into the room took too long: the message that the game goes back to its title is up.
    static bool IsTimedOut();
    static constexpr char kTimeOutClose[] = "CommonButtonPopupSmall/Popup/CloseButton";
    static constexpr char kTimeOutLabel[] = "CommonButtonPopupSmall/Popup/Label";
    /// Both boards, hands and decks, for comparing two moments or two runs.
    static std::string Describe();

    /// Until the game asks for a move or a choice, or is over.
    void WaitForMove();
    /// Drags these cards into the exchange area and agrees.
    void Exchange(const std::vector<int>& handIndexes = {});
    /// Drags the card onto the slot or, without one, to the middle of the board.
    void PlayCard(int handIndex, std::optional<int> slot = std::nullopt);
    void TapCard(int handIndex);
    void TapSlot(int slot);
    /// 0 is the left of a choose-one card's options.
    void TapOption(int option);
    /// Gives up a choice, or makes the hand small.
    void TapBesideBoard();
    void Attack(int slot, int targetSlot);
    void Evolve(int slot);
    /// Confirms when asked.
    void EndTurn();
    /// By the back key.
    void Retire();
    /// Taps through the result until its buttons show.
    void FinishResult();

    /// The touch that picks what lies at this point of the board.
    static Vec2 TouchPoint(const Vec3& position);
    /// Makes the hand big and scrolls it until a touch can take the card.
    Vec2 Reach(int handIndex);

private:
    void WaitForHand();

    UiDriver& _ui;
};

}  // namespace veltrune
