#pragma once

#include "framework/behaviour_base.h"

namespace veltrune {

class Anim2DSignal;

/// The mark shown while a screen waits for the server. Playing or not, it swallows every touch until its owner
/// destroys it.
class NowLoading : public BehaviourBase {
public:
    static Ref<NowLoading> Create();
    /// Made and already playing.
    static Ref<NowLoading> Show();

    void Play();
    void Stop();

    void OnCreate() override;

private:
    Ref<Anim2DSignal> _ss;
};

}  // namespace veltrune
