#pragma once

#include <string>

#include "fx/model/fbx_controller_base.h"

namespace veltrune {

class ParticleBase;

enum class DecisionState { kIdle, kBlue, kRed };

/// One slot of the board: a tint for ranges, and a frame for when it can be chosen.
class FBXDecisionController : public FBXControllerBase<DecisionState, NoNames> {
public:
    std::string GetStateName(StateName state) const override;
    std::string GetEventName(EventName) const override { return {}; }

    void PlayBlue() { Play(StateName::kBlue); }
    void PlayRed() { Play(StateName::kRed); }
    void PlayRangeIdle() { Play(StateName::kIdle); }
    void PlaySelect();
    void PlayFrameIdle();
    void PlayIdle();
    bool IsSelectParticle() const { return _selectParticle; }

protected:
    bool Init() override;

private:
    Ref<Animator> _wakuController;
    Ref<ParticleBase> _selectParticle;
};

}  // namespace veltrune
