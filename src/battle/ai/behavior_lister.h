#pragma once

#include <vector>

#include "battle/ai/enemy_behavior_value.h"

namespace veltrune {

class PlayerData;

using BehaviorList = std::vector<EnemyBehaviorValue>;

/// Lists everything that one side could do right now. It only reads the board.
class BehaviorLister {
public:
    explicit BehaviorLister(const PlayerData& playerData) : _player(playerData) {}

    /// Every way to play the card: each slot, target and option.
    void SetUsePatternCard(Ref<FieldCardController> card);
    /// Every attack of the slot's unit.
    void SetUsePatternFieldUnit(Ref<FieldController> field);
    void SetUsePatternEvolution();

    BehaviorList TakeList() { return std::move(_behaviorList); }

private:
    void SetUsePatternAs(const CardMasterValue& row, const EnemyBehaviorValue& behavior);
    void SetUsePatternEquip(const EquipmentMasterValue& equipmentMaster, const EnemyBehaviorValue& behavior);
    void SetUsePatternUnit(const CharacterMasterValue& characterMaster, const EnemyBehaviorValue& behavior);
    /// A null support lists nothing.
    void SetUsePatternSupport(const SupportMasterValue::Ptr& supportMaster, const EnemyBehaviorValue& behavior);
    /// Nothing when the rules give the support no target at all.
    std::optional<std::vector<int>> TargetsOf(const SupportMasterValue& support, int senderSoul) const;
    void AddWithoutTargets(EnemyBehaviorValue behavior);

    const PlayerData& _player;
    BehaviorList _behaviorList;
};

}  // namespace veltrune
