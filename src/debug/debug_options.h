#pragma once

#include <string>
#include <vector>

#include "engine/platform/debug_console.h"
#include "framework/singleton.h"

namespace veltrune {

/// What the debug console offers: where the game is, two switches, the time scale, deletions and debug scenes.
class DebugOptions : public Singleton<DebugOptions> {
public:
    static constexpr float kTimeScaleMax = 10;
    static constexpr float kTimeScaleStep = 0.1f;

    /// Hands the options to the console, which is then open to F1.
    static void Install();
    /// The console's lines, in the order of the members below.
    static std::vector<ConsoleEntry> ConsoleEntries();

    std::string SceneName() const;
    std::string Domain() const;
    std::string UserID() const;

    bool IsDisplayDebugWindow() const { return _isDisplayDebugWindow; }
    void SetIsDisplayDebugWindow(bool value);
    bool BattleEnemyCardMakeItFront() const { return _battleEnemyCardMakeItFront; }
    void SetBattleEnemyCardMakeItFront(bool value) { _battleEnemyCardMakeItFront = value; }
    float TimeScale() const;
    void SetTimeScale(float value);

    void UserDelete();
    void RemoveBattleSnapshot();
    void SpecialCardCheckScene();
    void AIBattleScene();

private:
    bool _isDisplayDebugWindow = false;
    bool _battleEnemyCardMakeItFront = false;
};

}  // namespace veltrune
