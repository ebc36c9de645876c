/*
 * Works out which supports a unit's debut would run, in a fixed order: the card's own ids, the
 * roulette's swap, the charge's swap, then the check that each can be used. Each stage works on
 * the ids the one before it left, while the `Original` ids keep the card's own supports for
 * display.
 */
#include "battle/events/support/debut_support_variables.h"

#include <stdexcept>
#include <utility>

#include "battle/events/support/support_utils.h"
#include "battle/model/charging.h"
#include "battle/model/player/player_data.h"
#include "battle/model/roulette.h"

namespace veltrune {

DebutSupportVariables::DebutSupportVariables(const CharacterMasterValue& character, const PlayerData& playerData) {
    const auto supportOf = [&](CharacterTrigger trigger) {
        return character.GetSupportIdFromTrigger(false, trigger, CardCategory::kNone);
    };
    OtherTargetSupportId = OriginalOtherTargetSupportId = supportOf(CharacterTrigger::kSummonTargetOther);
    MineTargetSupportId = OriginalMineTargetSupportId = supportOf(CharacterTrigger::kSummonTargetMine);
    CharmSupportId = supportOf(CharacterTrigger::kSummonTargetCharm);

    const SupportMaster& supports = SupportMaster::Instance();
    if (OtherTargetSupportId != 0) {
        // For a trick, the id becomes that of the side the roulette has turned up; the trick row
        // stays set even if a later stage replaces or clears the id.
        if (const uint32_t trickId = supports.GetValueFromPrimaryKey(OtherTargetSupportId)->_trickSupportId) {
            OtherTargetTrickSupportMasterData = TrickSupportMaster::Instance().GetValueFromPrimaryKey(trickId);
            OtherTargetSupportId = playerData.GetRoulette().GetTurnedSupportId(*OtherTargetTrickSupportMasterData);
        }
    }
    if (const auto charging =
            playerData.GetCharging().FindUsableChargingSupportMasteData(OtherTargetSupportId, MineTargetSupportId)) {
        SwapInReleasedSupport(*charging);
    }
    // Runs last so that swapped-in supports are checked as well. Only the ids to be run are
    // cleared; the originals and the charm support are left alone.
    for (uint32_t* id : {&OtherTargetSupportId, &MineTargetSupportId}) {
        if (*id == 0) continue;
        if (!SupportUtils::AvailableUseSupport(*supports.GetValueFromPrimaryKey(*id), playerData.GetPlayerCamp()))
            *id = 0;
    }
}

void DebutSupportVariables::SwapInReleasedSupport(const ChargingSupportMasterValue& charging) {
    const uint32_t released = charging._releasedSupportId;
    switch (charging._releasedSupportTrigger) {
        case CharacterTrigger::kSummonTargetOther:
            // Moves the shown support to the target the released one uses. With originals 0 and 7
            // and a released 9, the originals become 7 and 0, and the ids to run 9 and 0.
            if (OriginalOtherTargetSupportId == 0) std::swap(OriginalOtherTargetSupportId, OriginalMineTargetSupportId);
            OtherTargetSupportId = released;
            MineTargetSupportId = 0;
            return;
        case CharacterTrigger::kSummonTargetMine:
            if (OriginalMineTargetSupportId == 0) std::swap(OriginalMineTargetSupportId, OriginalOtherTargetSupportId);
            OtherTargetSupportId = 0;
            MineTargetSupportId = released;
            return;
        case CharacterTrigger::kNone:
            (OtherTargetSupportId != 0 ? OtherTargetSupportId : MineTargetSupportId) = released;
            return;
        default: throw std::out_of_range("released_support_trigger");
    }
}

}  // namespace veltrune
