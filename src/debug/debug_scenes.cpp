/*
 * Answers whether a scene name is on a fixed list of developer scenes and, independently of that,
 * queues the card-related master tables and requests them together.
 */
#include "debug/debug_scenes.h"

#include <algorithm>
#include <array>

#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "data/master/character_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/equipment_master.h"
#include "data/master/support_master.h"

namespace veltrune::DebugScenes {
namespace {

// Names are compared exactly, case included, so an entry has to equal the scene's own name. The
// size is written out: one name too many fails to compile, while a size set too high leaves blank
// entries that a blank scene name would match.
constexpr std::array<std::string_view, 13> kSceneNames = {
    "AIBattleSettingScene",  "DebugBattleScene",       "ScenarioSimulatorScene", "CreateWebCardTexture",
    "SpecialCardCheckScene", "SpecialCardEditorScene", "BattleImuratorScene",    "tekitou",
    "TestTostrimScene",      "TestWidgetScene",        "TestParticleScene",      "TestWelkodaScene",
    "Anim2DSimulatorScene",
};

}  // namespace

bool IsDebugScene(std::string_view sceneName) { return std::ranges::find(kSceneNames, sceneName) != kSceneNames.end(); }

void RequestCardTables() {
    DataManager& data = DataManager::Instance();
    data.AddMasterInitRequestData(CardMaster::Instance());
    data.AddMasterInitRequestData(CharacterMaster::Instance());
    data.AddMasterInitRequestData(SupportMaster::Instance());
    data.AddMasterInitRequestData(EquipmentMaster::Instance());
    data.AddMasterInitRequestData(SleeveMaster::Instance());
    // Comes last, since the tables have to be queued before the request is made.
    data.MasterInitRequest(DataManagerBase::UseCache::kUpdate, 5);
}

}  // namespace veltrune::DebugScenes
