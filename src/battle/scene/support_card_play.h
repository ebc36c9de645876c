#pragma once

#include "battle/scene/card_play.h"

namespace veltrune {

/// The play of a support or an equipment card.
class SupportCardPlay : public CardPlay {
public:
    SupportCardPlay(BattleSceneManager& scene, bool isCombo, PlayerData& player) : CardPlay(scene, isCombo, player) {}

    /// False when the card cannot be aimed at either side.
    bool Start() const;

private:
    void StartSupport() const;
    void Aim(FieldCharacterSelectEventModel choice) const;
    void UseSupport(int fieldIndex, int secondFieldIndex = -1) const;
    void Send(int fieldIndex, int secondFieldIndex) const;
};

}  // namespace veltrune
