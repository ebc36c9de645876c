#pragma once

#include "fx/particle/particle_base.h"

namespace veltrune {

/// Fills the view and ticks every second while the local player's think time runs out.
class TimeUpParticle : public ParticleBase {
public:
    static Ref<TimeUpParticle> Create();

    bool IsSpeedUp() const { return _isSpeedUp; }
    void SpeedUp();
    /// `time` runs from 0, when the warning is due, to 1, when the turn is over.
    void PlayFromSimulate(float time);
    /// It fades and then removes itself.
    void DestroyParticle();

    void OnUpdate() override;

private:
    void Init();

    bool _isSpeedUp = false;
    float _updateTime = 0;
    bool _countFlg = false;
};

}  // namespace veltrune
