#pragma once

#include <string>

#include "framework/behaviour_base.h"

namespace veltrune {

/// A banner that slides down from the top edge, stays a while and leaves.
class GameNotification : public BehaviourBase {
public:
    static Ref<GameNotification> Instantiate();
    /// Tells the player that a feature is missing from this build.
    static void NotifyForNotImplemented();

    void SetText(const std::string& text);
    /// Destroys the banner at the end.
    void PlayAnimation();

private:
    float _moveDuration = 1;
    float _waitDuration = 5;
    Ease _easeType = Ease::kInOutQuad;
};

}  // namespace veltrune
