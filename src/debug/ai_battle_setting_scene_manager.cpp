/*
 * Requests the master tables behind the AI battle settings and creates the view that reads them.
 */
#include "debug/ai_battle_setting_scene_manager.h"

#include "data/data_manager.h"
#include "data/master/battle_ai_master.h"
#include "data/master/card_master.h"
#include "data/master/character_master.h"
#include "data/master/deck_master.h"
#include "data/master/equipment_master.h"
#include "data/master/story_master.h"
#include "data/master/support_master.h"
#include "data/master/tutorial_master.h"
#include "debug/ai_battle_setting_scene_main_ui_manager.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {

// Tables are queued first and requested together by the last call, so a new one has to be added
// above it. Cards are needed along with the decks, because the view works out a deck's class from
// its cards.
void AIBattleSettingSceneManager::SceneInitRequest() {
    DataManager& data = DataManager::Instance();
    data.AddMasterInitRequestData(CardMaster::Instance());
    data.AddMasterInitRequestData(DeckMaster::Instance());
    data.AddMasterInitRequestData(ChapterMaster::Instance());
    data.AddMasterInitRequestData(TutorialDeckMaster::Instance());
    data.AddMasterInitRequestData(TutorialCardMaster::Instance());
    data.AddMasterInitRequestData(TutorialCharacterMaster::Instance());
    data.AddMasterInitRequestData(TutorialEquipmentMaster::Instance());
    data.AddMasterInitRequestData(TutorialSupportMaster::Instance());
    data.AddMasterInitRequestData(BattleAiMaster::Instance());
    data.AddMasterInitRequestData(BattleAiStrengthMaster::Instance());
    data.MasterInitRequest(DataManagerBase::UseCache::kUpdate, 4);
}

// The view fills its lists once, in its Init, so the tables must have arrived by the time this
// runs.
void AIBattleSettingSceneManager::CreateSceneLayout() {
    WidgetManager::CreateTemplate<AIBattleSettingSceneMainUIManager>("UI/Debug/AIBattleSettingScene/MainUI");
}

VELTRUNE_COMPONENT(AIBattleSettingSceneManager);

}  // namespace veltrune
