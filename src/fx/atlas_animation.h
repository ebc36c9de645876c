#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace veltrune {

class SpriteWidget;

/// Cycles a UI sprite through a list of sprite names.
class AtlasAnimation : public Component {
public:
    static constexpr float kDefaultChangeTimer = 0.06f;
    static constexpr float kDefaultLoopDelay = 0;

    /// `changeTimer` is the seconds for each name; from the second round on, the first stays `loopDelay` longer.
    static Ref<AtlasAnimation> Create(Object& go, std::vector<std::string> spriteNameList,
                                      float changeTimer = kDefaultChangeTimer, float loopDelay = kDefaultLoopDelay);
    void Init(std::vector<std::string> spriteNameList, float changeTimer, float loopDelay);

    void OnUpdate() override;

private:
    Ref<SpriteWidget> _sprite;
    float _animationTimer = 0;
    size_t _animationIndex = 0;
    float _checkTimer = kDefaultChangeTimer;
    float _loopDelay = kDefaultLoopDelay;
    std::vector<std::string> _animationList;
};

}  // namespace veltrune
