#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace veltrune {

/// Plays clips on its object through a mixer of two inputs: the clip playing on input 0, the one before it,
/// silent, on input 1.
class PlayableAnimator : public Behaviour {
public:
    static constexpr char kClipFolder[] = "FBX/Card/";

    void OnCreate() override;

    /// Only the first call plays.
    void Play(std::shared_ptr<const AnimationClip> clip);
    void Play(const std::string& clipName);
    /// Switches to the clip at once; before any play, plays it.
    void CrossFade(std::shared_ptr<const AnimationClip> clip);
    void CrossFade(const std::string& clipName);
    void DisconnectPlayables();

    const std::shared_ptr<ClipPlayer>& Current() const { return _currentPlayable; }
    const std::shared_ptr<ClipPlayer>& Previous() const { return _prevPlayable; }

private:
    static std::shared_ptr<const AnimationClip> Load(const std::string& clipName);
    void FirstPlay(std::shared_ptr<const AnimationClip> clip);
    Routine Switch(std::shared_ptr<const AnimationClip> clip);

    Ref<ClipMixer> _mixer;
    std::shared_ptr<ClipPlayer> _prevPlayable;
    std::shared_ptr<ClipPlayer> _currentPlayable;
    RoutineHandle _routinePlayAnimation;
    std::vector<std::shared_ptr<const AnimationClip>> _clipList;
};

}  // namespace veltrune
