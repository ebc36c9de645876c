#include "debug/playable_animator.h"

#include "engine/anim/animator_controller.h"
#include "engine/resources/resources.h"

namespace veltrune {

void PlayableAnimator::OnCreate() {
    _mixer = GetObject().GetOrAddComponent<ClipMixer>();
    _mixer->SetNormalizeWeights(true);
}

std::shared_ptr<const AnimationClip> PlayableAnimator::Load(const std::string& clipName) {
    return Resources::Require<AnimationClip>(kClipFolder + clipName);
}

void PlayableAnimator::Play(std::shared_ptr<const AnimationClip> clip) {
    if (_clipList.empty() && clip) FirstPlay(std::move(clip));
}

void PlayableAnimator::Play(const std::string& clipName) { Play(Load(clipName)); }

void PlayableAnimator::CrossFade(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    if (_clipList.empty()) return FirstPlay(std::move(clip));
    if (_routinePlayAnimation.IsRunning()) _routinePlayAnimation.Stop();
    _routinePlayAnimation = StartRoutine(Switch(std::move(clip)));
}

void PlayableAnimator::CrossFade(const std::string& clipName) { CrossFade(Load(clipName)); }

void PlayableAnimator::DisconnectPlayables() {
    _mixer->Connect(0, nullptr);
    _mixer->Connect(1, nullptr);
    _prevPlayable.reset();
}

void PlayableAnimator::FirstPlay(std::shared_ptr<const AnimationClip> clip) {
    _currentPlayable = std::make_shared<ClipPlayer>(ClipPlayer{clip});
    _mixer->Connect(0, _currentPlayable);
    _mixer->SetWeight(0, 1);
    _mixer->SetWeight(1, 0);
    _clipList.push_back(std::move(clip));
}

Routine PlayableAnimator::Switch(std::shared_ptr<const AnimationClip> clip) {
    DisconnectPlayables();
    _prevPlayable = std::exchange(_currentPlayable, std::make_shared<ClipPlayer>(ClipPlayer{std::move(clip)}));
    _mixer->Connect(1, _prevPlayable);
    _mixer->Connect(0, _currentPlayable);
    co_await NextFrame();
}

VELTRUNE_COMPONENT(PlayableAnimator);

}  // namespace veltrune
