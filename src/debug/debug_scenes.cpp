#include "debug/debug_scenes.h"

#include <algorithm>
#include <array>

namespace veltrune::DebugScenes {
namespace {

constexpr std::array<std::string_view, 13> kSceneNames = {
    "AIBattleSettingScene",  "DebugBattleScene",       "ScenarioSimulatorScene", "CreateWebCardTexture",
    "SpecialCardCheckScene", "SpecialCardEditorScene", "BattleImuratorScene",    "tekitou",
    "TestTostrimScene",      "TestWidgetScene",        "TestParticleScene",      "TestWelkodaScene",
    "Anim2DSimulatorScene",
};

}  // namespace

bool IsDebugScene(std::string_view sceneName) { return std::ranges::find(kSceneNames, sceneName) != kSceneNames.end(); }

}  // namespace veltrune::DebugScenes
