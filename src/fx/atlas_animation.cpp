/*
 * Adds up frame time and moves the sprite on by at most one name per frame, carrying the rest of
 * the time over so that the pace holds.
 */
#include "fx/atlas_animation.h"

#include "engine/core/time.h"
#include "engine/ui/image_widgets.h"

namespace veltrune {

Ref<AtlasAnimation> AtlasAnimation::Create(Object& go, std::vector<std::string> spriteNameList, float changeTimer,
                                           float loopDelay) {
    const Ref<AtlasAnimation> animation = go.AddComponent<AtlasAnimation>();
    animation->Init(std::move(spriteNameList), changeTimer, loopDelay);
    return animation;
}

void AtlasAnimation::Init(std::vector<std::string> spriteNameList, float changeTimer, float loopDelay) {
    _animationList = std::move(spriteNameList);
    _checkTimer = changeTimer;
    _loopDelay = loopDelay;
    _sprite = GetObject().GetOrAddComponent<SpriteWidget>();
    if (!_animationList.empty()) _sprite->SetSpriteName(_animationList.front());
}

void AtlasAnimation::OnUpdate() {
    _animationTimer += Time::DeltaTime();
    if (_animationTimer < _checkTimer || _animationList.empty()) return;
    _animationTimer -= _checkTimer;
    if (++_animationIndex >= _animationList.size()) {
        _animationIndex = 0;
        // Puts the timer below zero, so the first name waits longer: with 0.06 s for each name and
        // a delay of 1 s, it stays about 1.06 s.
        _animationTimer -= _loopDelay;
    }
    _sprite->SetSpriteName(_animationList[_animationIndex]);
}

}  // namespace veltrune
