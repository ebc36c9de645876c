#pragma once

#include <string>

#include "framework/behaviour_base.h"
#include "framework/scene/touch_base.h"

namespace veltrune {

class CommonMarginMask;
class ParticleBase;

/// A burst where a touch comes down and a trail that follows it, in every scene.
class TapEffect : public BehaviourBase {
public:
    /// Touches on these bands get no effect.
    void SetMarginMask(Ref<CommonMarginMask> marginMask) { _marginMask = marginMask; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    static Ref<ParticleBase> CreateParticle(const std::string& name, const Vec3& position);
    static void FollowMainCamera();
    bool CheckContentsTap() const;
    void TapBegan(Vec3 position);
    void Swipe(Vec3 position);
    void Tap(Vec3 position);
    void Cancel(Vec3 position) { StopSwipeParticle(); }
    void StopSwipeParticle();

    Ref<ParticleBase> _swipeParticle;
    TouchBase _touch;
    Ref<CommonMarginMask> _marginMask;
};

}  // namespace veltrune
