#pragma once

#include <algorithm>
#include <functional>

#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "support/battle_bot.h"
#include "support/journey_test.h"

namespace veltrune {

/// A battle played by touch, on a board that the test may arrange.
class BattleJourney : public JourneyTest {
protected:
    using SceneState = BattleManager::SceneState;

    BattleJourney() { BattleDriver::LogIn(*this); }

    static uint32_t CardWhere(const std::function<bool(const CardMasterValue&)>& matches) {
        for (const auto& card : CardMaster::Instance().GetValueToList()) {
            if (matches(*card)) return card->_cardId;
        }
        throw std::logic_error("the card set has no such card");
    }
    /// A unit without any ability.
    static uint32_t PlainUnit() {
        return CardWhere([](const CardMasterValue& card) {
            const auto unit = card.IsCharacter() && !card.IsSelectCard() ? card.GetCharacterData() : nullptr;
            return unit && unit->GetSupportIds().empty() && !unit->_protection && !unit->_hide && !card.IsComboCard();
        });
    }
    static Ref<FieldCharacterController> UnitOn(int slot) {
        return Field::GetFieldControllerFromFieldIndex(slot)->GetFieldCharacter();
    }
    static SystemMessage Message() { return BattleSceneManager::Current()->GetSystemMessage(); }

    /// Gives the new card's hand index.
    int Give(uint32_t cardId, PlayerCamp camp = PlayerCamp::kMy) {
        PlayerData& player = shorthands::Player(camp);
        player.AddHand(FieldCardController::Create(camp, CardMaster::Instance().TryGetValue(cardId), 0));
        player.HandAlign();
        return player.GetHandCount() - 1;
    }
    void Place(uint32_t cardId, int slot) {
        shorthands::Events().Summon(cardId, slot, Field::CampOf(slot), true, false, false);
        battle.WaitForMove();
        UnitOn(slot)->AwakeCharacter();
    }

    BattleDriver battle{*this};
};

}  // namespace veltrune
