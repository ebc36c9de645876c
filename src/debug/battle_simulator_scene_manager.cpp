/*
 * Sets up a battle board for trying out a character: it requests the card tables, waits for them
 * in a routine, gives both players the same test deck, creates the battle displays and summons one
 * card onto the available slots. SetUp runs these steps in a fixed order, while OnUpdate keeps
 * requests and field events going.
 */
#include "debug/battle_simulator_scene_manager.h"

#include "battle/events/field_event_manager.h"
#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_2d_ui.h"
#include "battle/ui/battle_3d_ui.h"
#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "data/master/character_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/equipment_master.h"
#include "data/master/support_master.h"
#include "debug/debug_scenes.h"
#include "engine/scene/template_node.h"
#include "framework/scene/ui_root_manager.h"
#include "net/http_manager.h"

namespace veltrune {

void CharacterSimulator::Read(const TemplateNode& node) { node.Read("summonCardId", _summonCardId); }

// An id of 0, or one missing from CardMaster, summons nothing, so this has to run after the card
// tables have arrived.
void CharacterSimulator::Init() {
    if (_summonCardId == 0 || !CardMaster::Instance().ContainsFromPrimaryKey(_summonCardId)) return;
    for (const int index : kAvailableFieldList) {
        const Ref<FieldController> slot = Field::GetFieldControllerFromFieldIndex(index);
        if (!slot) continue;
        // The camp comes from the slot, so the card is summoned for whichever side owns that slot.
        FieldEventManager::Instance().Summon(_summonCardId, index, slot->GetPlayerCamp(), false, false, false, {},
                                             false, false, false, true);
    }
}

// Slots with no summon or no character yet are passed over and tried again on the next update.
void CharacterSimulator::OnUpdate() {
    for (const int index : kAvailableFieldList) {
        const Ref<FieldController> slot = Field::GetFieldControllerFromFieldIndex(index);
        if (!slot || !slot->IsSummon()) continue;
        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        if (unit && unit->IsPreparation()) unit->AwakeCharacter();
    }
}

void BattleSimulatorSceneManager::OnCreate() { DebugScenes::RequestCardTables(); }

void BattleSimulatorSceneManager::OnStart() {
    UIRootManager::Create();
    StartRoutine(SetUp());
}

void BattleSimulatorSceneManager::OnUpdate() {
    // SetUp waits on this manager, so it is updated while that routine is still waiting.
    HttpManager::Instance().Update();
    if (FieldEventManager::Instance().IsEvent()) FieldEventManager::Instance().EventStart();
}

Routine BattleSimulatorSceneManager::SetUp() {
    // A failed request leaves the queue in error, not waiting: build the board with what arrived.
    while (HttpManager::Instance().IsProc()) co_await NextFrame();

    const auto defaultSleeve = SleeveMaster::Instance().GetDefaultSleeveMasterValue();
    // The fixed setting stands in when the table has no default sleeve.
    const uint32_t sleeveId = defaultSleeve ? defaultSleeve->_sleeveId : SettingDefault::kDeckSleeve;
    std::vector<uint32_t> deck;
    const auto cards = CardMaster::Instance().GetValueToList();
    for (int i = 0; i < kTestDeckSize; ++i) {
        // Kinds cycle: i = 0, 1, 2, 3 gives 1, 2, 3, 1. Each turn takes the first card of its
        // kind, so the deck repeats at most three cards, and a kind without cards leaves it
        // shorter than kTestDeckSize.
        const auto kind = static_cast<CardKind>(i % 3 + 1);
        const auto first = std::ranges::find_if(cards, [kind](const auto& card) { return card->GetKind() == kind; });
        if (first != cards.end()) deck.push_back((*first)->_cardId);
    }

    PlayerData::StaticInit();
    for (const auto& [camp, name] :
         {std::pair{PlayerCamp::kMy, "プレイヤーA"}, std::pair{PlayerCamp::kEnemy, "プレイヤーB"}}) {
        if (const Ref<PlayerData> player = PlayerData::GetPlayerData(camp)) {
            player->Init(deck, kSkinId, sleeveId, name, 0, 0);
        }
    }
    // The HUD shows the players' classes, so it follows them.
    const Ref<Battle3DUI> hud = Battle3DUI::Create();
    const std::string mat = MatMaster::GetBattleTexturePath(SettingDefault::kDeckMat);
    hud->SetScenery(ClassUtils::GetBattleBackgroundSpritePath(CardClass::kSev), mat, mat);
    Battle2DUI::Create();
    hud->InstantiateDeckObject(DeckState::kMy, sleeveId, sleeveId);
    hud->InstantiateDeckObject(DeckState::kEnemy, sleeveId, sleeveId);

    // Comes last, once players and displays exist. The component is optional; without it no card
    // is summoned here.
    _character = GetObject().GetComponent<CharacterSimulator>();
    if (_character) _character->Init();
    _isSetUp = true;
}

VELTRUNE_COMPONENT(CharacterSimulator);
VELTRUNE_COMPONENT(BattleSimulatorSceneManager);
VELTRUNE_COMPONENT(BattleImuratorSceneMainUIManager);

}  // namespace veltrune
