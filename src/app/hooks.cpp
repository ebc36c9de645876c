#include "app/hooks.h"

#include "battle/model/battle_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "framework/game_hooks.h"
#include "scenes/cards/reward/items_excess_popup.h"

namespace veltrune {

void InstallHooks() {
    GameHooks& hooks = Hooks();
    hooks.openItemsExcess = ItemsExcessPopup::Create;
    hooks.deleteBattleSnapshot = [] { BattleSnapshotManager::Instance().DeleteSnapshot(); };
    hooks.isBattleResultShown = [] {
        // The last battle's phase outlives its scene.
        return BattleManager::Instance().IsSceneState(BattleManager::SceneState::kResult) &&
               BattleSceneManager::Current();
    };
}

}  // namespace veltrune
