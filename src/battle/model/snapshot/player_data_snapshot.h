#pragma once

#include <cstdint>
#include <vector>

#include "battle/events/support/player_support_collection.h"
#include "battle/model/charging.h"
#include "battle/model/roulette.h"
#include "battle/model/snapshot/battle_snapshots.h"

namespace veltrune {

/// One player's record. The score is summed again from the board, and the looks come with the scene's record.
struct PlayerDataSnapshot {
    std::vector<uint32_t> _deck;
    std::vector<DeckAddSupportSnapshot> _deckAddSupport;  ///< Parallel to `_deck`.
    PlayerTrashSnapshot _trash;
    std::vector<FieldCardControllerSnapshot> _hand;
    int16_t _consumedCardCount = 0;
    std::vector<uint32_t> _playedCardListKeys;
    std::vector<int32_t> _playedCardListValues;
    PlayerSupportCollection _supportCollection;
    PlayerHandSupportCollection _handSupportCollection;
    ClassAbility::Roulette::SerializableObject _rouletteObject;
    ClassAbility::Charging _charging;
    int32_t _evolutionCount = 0;

    VELTRUNE_RECORD(PlayerDataSnapshot, _deck, _deckAddSupport, _trash, _hand, _consumedCardCount, _playedCardListKeys,
                    _playedCardListValues, _supportCollection, _handSupportCollection, _rouletteObject, _charging,
                    _evolutionCount);
};

}  // namespace veltrune
