#pragma once

#include <cstdint>
#include <optional>

#include "battle/events/field_event_model.h"

namespace veltrune {

class BattleSceneManager;
class PlayerData;

/// The local player's play of one card, from its release over the board to the queued events.
/// A play is a value: the choices that it waits for carry a copy of it.
class CardPlay {
public:
    /// Throws for an id without a row.
    static SupportMasterValue::Ptr SupportRow(uint32_t supportId);
    /// Whether the support has a valid target now.
    static bool HasTarget(uint32_t supportId, bool isCombo);

protected:
    /// Plays the card that the scene's touch holds.
    CardPlay(BattleSceneManager& scene, bool isCombo, PlayerData& player);

    /// Whether the card is an option of a choose-one card.
    bool IsOption() const { return _selectedIndex >= 0; }
    /// The card waits aside while the player picks. A pick that is given up leaves the card in the hand.
    void ChooseTarget(FieldCharacterSelectEventModel choice, FieldEventModel::FieldsCallback onChosen) const;
    void ChooseTwoTargets(uint32_t supportId, uint32_t secondSupportId, FieldEventModel::FieldsCallback onChosen) const;
    void EndOptionChoice() const;
    void Cancel() const;

    Ref<BattleSceneManager> _scene;
    Ref<PlayerData> _player;
    bool _isCombo;
    Ref<FieldCardController> _card;
    /// What leaves the hand: the card itself, or the choose-one card that it is an option of.
    Ref<FieldCardController> _handCard;
    int _selectedIndex = -1;

    // Taken at once, since both cards may be gone by the time the events are queued.
    CardMasterValue::Ptr _row;
    uint32_t _handCardId;
    int _handIndex;
    SupportMasterList _addSupports;
};

}  // namespace veltrune
