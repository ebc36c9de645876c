#pragma once

#include <deque>
#include <functional>

#include "battle/events/support/debut_support_variables.h"
#include "battle/scene/card_play.h"
#include "engine/core/routine.h"

namespace veltrune {

/// The play of a unit card onto the slot under the finger, with the choice of its debut supports' targets.
class UnitCardPlay : public CardPlay {
public:
    UnitCardPlay(BattleSceneManager& scene, bool isCombo, PlayerData& player);

    /// Whether the player now has targets to choose.
    bool Start() const;

private:
    /// The slots that the debut supports act on, as the opponent is told them.
    struct Targets {
        int first = -1;
        std::optional<int> second;
    };
    using Debut = std::function<void()>;

    // Each is false when its support finds no target.
    bool AimOtherTargetSupport() const;
    bool AimSecondOfOwnSupport() const;
    bool AimCharm() const;
    void MakeRoomForChoice(uint32_t supportId) const;

    void SummonOnTargets(Targets targets, Debut debut) const;
    void SummonOnTwoTargets(uint32_t supportId, uint32_t secondSupportId, int first, int second) const;
    void SummonOptionInPlace() const;
    void OnOptionLanded(const Debut& debut) const;
    static Routine RoutineSummonCard(UnitCardPlay play, std::deque<Vec3> trail);
    void OnSummonPoint(bool isSummoned) const;
    uint32_t TrickSupportId() const;

    void EnqueueSummon(const Debut& debut) const;
    void TryEnqueuePlayedUnitCardSupport() const;
    void EnqueueSupport(uint32_t supportId, int target) const;
    void EnqueueOwnSupport() const;
    void Send(Targets targets) const;

    Ref<FieldController> _slot;
    int _fieldIndex;
    DebutSupportVariables _debut;
    /// Carries an option to its slot, even after the choice of options has ended.
    std::function<void(Ref<FieldCardController>, int, Action)> _optionMotion;
};

}  // namespace veltrune
