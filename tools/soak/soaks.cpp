#include "soaks.h"

#include "battle/model/battle_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "engine/base/log.h"
#include "support/battle_bot.h"

namespace veltrune {
namespace {

using SceneState = BattleManager::SceneState;

bool IsPhase(SceneState state) { return BattleManager::Instance().IsSceneState(state); }

void PlayBattle(int32_t seed) {
    LocalGame game;
    UiDriver ui([&game] { game.Step(); });
    BattleDriver driver(ui);
    BattleBot bot(driver, seed);

    BattleDriver::LogIn(game);
    driver.Start(bot.RandomBattle());
    bot.PlayToEnd();
    driver.FinishResult();
}

/// Closes the client at a random frame of a battle, and expects the next one to go on from the last turn's end.
void ResumeBattle(int32_t seed) {
    struct Closed {};
    constexpr int kLongBattleFrames = 6000;

    LocalGame game;
    std::optional<int> framesLeft;
    std::string lastSave;
    UiDriver ui([&] {
        const bool wasTurnUp = IsPhase(SceneState::kTurnUp);
        game.Step();
        if (!framesLeft) return;
        if (!wasTurnUp && IsPhase(SceneState::kTurnUp)) lastSave = BattleDriver::Describe();
        if (--*framesLeft == 0 && !IsPhase(SceneState::kResult)) throw Closed();
    });
    BattleDriver driver(ui);
    BattleBot bot(driver, seed);

    BattleDriver::LogIn(game);
    driver.Start(bot.RandomBattle());
    framesLeft = Random(seed).Range(1, kLongBattleFrames);
    try {
        bot.PlayToEnd();
    } catch (const Closed&) {
        framesLeft.reset();
        BattleDriver::LogIn(game);
        driver.Resume();
        const std::string resumed = BattleDriver::Describe();
        if (!lastSave.empty() && resumed != lastSave) Log::Error("Saved {}\nbut resumed {}", lastSave, resumed);
        bot.PlayToEnd();
    }
    framesLeft.reset();
    driver.FinishResult();
}

/// Equal decks; consecutive seeds go through the strengths and classes. Prints a line to be counted by `sort | uniq
/// -c`.
void MeasureStrength(int32_t seed) {
    constexpr int kStrengths = 5;
    LocalGame game;
    UiDriver ui([&game] { game.Step(); });
    BattleDriver driver(ui);
    const uint32_t strength = seed % kStrengths + 1;
    const CardClass deckClass = kDeckClasses[seed / kStrengths % std::size(kDeckClasses)];

    BattleDriver::LogIn(game);
    driver.Start({.myClass = deckClass, .enemyClass = deckClass, .strengthId = strength, .seed = seed});
    BattleBot(driver, seed).PlayToEnd();
    const bool hasWon = BattleSceneManager::Current()->GetResultState() == BattleResult::kLose;
    fmt::print("strength {} class {} {}\n", strength, static_cast<int>(deckClass), hasWon ? "won" : "did not win");
}

}  // namespace

const std::map<std::string, Soak>& Soaks() {
    static const std::map<std::string, Soak> soaks{
        {"battles", PlayBattle}, {"resume", ResumeBattle}, {"strength", MeasureStrength}};
    return soaks;
}

}  // namespace veltrune
