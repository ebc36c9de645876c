#pragma once

// What most handlers work with.

#include "battle/events/field_event_manager.h"
#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"
#include "framework/framework.h"

namespace veltrune::HandlerUtils {

/// How long an event that has nothing to do takes to end.
inline constexpr float kSkipDelay = 0.1f;

inline FieldEventManager& Events() { return FieldEventManager::Instance(); }

inline PlayerData& PlayerOf(PlayerCamp camp) { return *PlayerData::GetPlayerData(camp); }

inline SupportMasterValue::Ptr SupportRow(uint32_t supportId) {
    return SupportMaster::Instance().GetValueFromPrimaryKey(supportId);
}

inline CardMasterValue::Ptr CardRow(uint32_t cardId) { return CardMaster::Instance().GetValueFromPrimaryKey(cardId); }

inline bool HasTrap(const FieldController& slot) { return !slot.GetFieldSupport().GetList().empty(); }

}  // namespace veltrune::HandlerUtils
