#pragma once

#include <utility>

#include "battle/events/field_event_manager.h"
#include "battle/events/handlers/field_event_character_select.h"
#include "battle/events/handlers/field_event_select.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "online/versus_manager.h"

/// Short names for what every source file of the battle scene talks to.
namespace veltrune::shorthands {

using enum PlayerCamp;

inline constexpr PlayerCamp kBothCamps[] = {kMy, kEnemy};

inline BattleManager& Battle() { return BattleManager::Instance(); }
inline FieldEventManager& Events() { return FieldEventManager::Instance(); }
inline VersusManager& Versus() { return VersusManager::Instance(); }
inline PlayerData& Player(PlayerCamp camp) { return *PlayerData::GetPlayerData(camp); }
inline Field& Side(PlayerCamp camp) { return *Field::GetField(camp); }

/// The handlers that wait for the player to choose one of two cards, and a slot.
inline FieldEventSelect& CardChoice() {
    return *Events().GetProcData<FieldEventSelect>(FieldEventModel::Kind::kSelect);
}
inline FieldEventCharacterSelect& SlotChoice() {
    return *Events().GetProcData<FieldEventCharacterSelect>(FieldEventModel::Kind::kFieldCharacterSelect);
}

/// Destroys the component's object, if it is still there, and forgets it at once.
template <class T>
void Discard(Ref<T>& component) {
    if (const Ref<T> doomed = std::exchange(component, nullptr)) doomed->DestroySceneObject();
}

}  // namespace veltrune::shorthands
