#include "soaks.h"

#include "battle/events/field_event_manager.h"
#include "battle/model/battle_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "engine/base/log.h"
#include "server/player/starting_state.h"
#include "support/battle_bot.h"
#include "support/online_player.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

using SceneState = BattleManager::SceneState;

bool IsPhase(SceneState state) { return BattleManager::Instance().IsSceneState(state); }

/// One line per kind, so that a kind that no battle reached shows as "never" in every one of them.
void PrintStartedEvents() {
    if (!Options().events) return;
    const FieldEventManager& events = FieldEventManager::Instance();
    for (int kind = 0; kind < FieldEventModel::kKindCount; ++kind) {
        const auto eventKind = static_cast<FieldEventModel::Kind>(kind);
        fmt::print("event {} {}\n", FieldEventModel::KindName(eventKind),
                   events.StartedCount(eventKind) > 0 ? "reached" : "never");
    }
}

void PlayBattle(int32_t seed) {
    LocalGame game;
    UiDriver ui([&game] { game.Step(); });
    BattleDriver driver(ui);
    BattleBot bot(driver, seed);

    BattleDriver::LogIn(game);
    driver.Start(bot.RandomBattle());
    bot.PlayToEnd();
    PrintStartedEvents();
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

/// The random-move player (or the greedy one) against the computer, with equal decks; consecutive seeds go through the
/// strengths and classes. Prints a line to be counted by `sort | uniq -c`.
void MeasureStrength(int32_t seed) {
    constexpr uint32_t kStrengths = 5;
    LocalGame game;
    UiDriver ui([&game] { game.Step(); });
    BattleDriver driver(ui);
    const uint32_t strengths = Options().strength ? 1 : kStrengths;
    // Seeds below zero go round too.
    const auto turn = static_cast<uint32_t>(seed);
    const uint32_t strength = Options().strength.value_or(turn % kStrengths + 1);
    const CardClass deckClass = kDeckClasses[turn / strengths % std::size(kDeckClasses)];

    BattleDriver::LogIn(game);
    driver.Start({.myClass = deckClass, .enemyClass = deckClass, .strengthId = strength, .seed = seed});
    BattleBot(driver, seed, Options().greedy ? BattleBot::Style::kFickle : BattleBot::Style::kRandomMove).PlayToEnd();
    const bool hasWon = BattleSceneManager::Current()->GetResultState() == BattleResult::kLose;
    fmt::print("strength {} class {} {}\n", strength, static_cast<int>(deckClass), hasWon ? "won" : "did not win");
}

}  // namespace

/// Two bots, each a process of its own, in a ranked battle through the server and its relay; in every third run one of
/// them loses its link for a while, or is killed and starts again from the title. After every turn their boards, and
/// their shared random generator, must agree.
void PlayOnline(int32_t seed) {
    TempFolder folder;
    LocalGame game;
    Random random(seed);
    std::vector<OnlineSide> sides;
    std::vector<uint32_t> ownIds;
    for (const char* name : {"host", "guest"}) {
        const server::Identity identity =
            game.Server().With([&](server::Context& context) { return CreateVeteran(context, name); });
        ownIds.push_back(identity.ownId);
        sides.push_back({.identity = {{"uuid", identity.uuid},
                                      {"player_id", identity.playerId},
                                      {"support_id", identity.supportId},
                                      {"password", identity.password}},
                         .seed = static_cast<int32_t>(static_cast<uint32_t>(seed) * 2 + sides.size()),
                         .folder = folder.Path() / name});
    }
    // The struck side is awaited first: a killed one must come back before the other can finish.
    size_t struckIndex = 0;
    if (seed % 3 == 0) {
        struckIndex = static_cast<size_t>(random.Range(0, 2));
        OnlineSide& victim = sides[struckIndex];
        victim.faultTurn = random.Range(1, 8);
        victim.fault = random.Range(0, 2) == 0 ? OnlineSide::Fault::kCutLink : OnlineSide::Fault::kKill;
        victim.isFaultInOtherTurn = random.Range(0, 2) == 0;
    }
    std::vector<pid_t> processes;
    for (const OnlineSide& side : sides) processes.push_back(SpawnOnlineSide(game.Server().Profile(), side));
    for (const size_t index : {struckIndex, 1 - struckIndex}) {
        if (AwaitOnlineSide(processes[index])) continue;
        OnlineSide& side = sides[index];
        if (side.fault != OnlineSide::Fault::kKill || !OnlineReport::Read(side.folder).isKilled) {
            Log::Error("A player's process died");
            continue;
        }
        side.fault = OnlineSide::Fault::kNone;
        side.start = OnlineSide::Start::kResume;
        if (!AwaitOnlineSide(SpawnOnlineSide(game.Server().Profile(), side))) Log::Error("A resumed player died");
    }

    const OnlineReport a = OnlineReport::Read(sides[0].folder), b = OnlineReport::Read(sides[1].folder);
    for (const OnlineReport* report : {&a, &b}) {
        for (const std::string& fault : report->faults) Log::Error("A player: {}", fault);
    }
    // Which side's fault a difference follows tells where to look first.
    std::string struck;
    for (const auto& [name, report] : {std::pair{"host", &a}, std::pair{"guest", &b}}) {
        if (report->isCut) struck += fmt::format(", the {} lost its link", name);
        if (report->isKilled) struck += fmt::format(", the {} was killed", name);
    }
    for (const auto& [turn, board] : a.turns) {
        const auto other = b.turns.find(turn);
        if (other != b.turns.end() && other->second != board) {
            Log::Error("Turn {} differs{}:\n{}\n{}", turn, struck, board, other->second);
        }
    }
    const auto results = game.Server().With([&](server::Context& context) {
        return context.db.Rows("SELECT host_result, guest_result FROM versus_battle WHERE state = 4");
    });
    if (results.size() != 1) return Log::Error("The battle did not end for both");
    const int64_t first = results[0]["host_result"], second = results[0]["guest_result"];
    if (!(first + second == 3 || (first == 3 && second == 3))) Log::Error("Results {} and {}", first, second);
}

SoakOptions& Options() {
    static SoakOptions options;
    return options;
}

const std::map<std::string, Soak>& Soaks() {
    static const std::map<std::string, Soak> soaks{{"battles", PlayBattle},
                                                   {"resume", ResumeBattle},
                                                   {"strength", MeasureStrength},
                                                   {"online", PlayOnline},
                                                   {"monkey", PlayMonkey}};
    return soaks;
}

}  // namespace veltrune
