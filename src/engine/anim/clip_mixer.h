#pragma once

#include <algorithm>
#include <array>
#include <memory>

#include "engine/anim/animated.h"
#include "engine/anim/rig.h"
#include "engine/core/component.h"

namespace veltrune {

/// A clip and how far it has played. It keeps its place when it is moved from one input of a mixer to the other.
struct ClipPlayer {
    std::shared_ptr<const AnimationClip> clip;
    float elapsed = 0;
};

/// Moves its object by two clips at once, without states or events. The inputs share the pose by their weights; as
/// long as the weights sum to less than 1, the rest of the pose is the object's own. A mixer that normalises its
/// weights counts them relative to their sum instead, so that any non-zero weights move the object fully.
class ClipMixer : public Component, private Animated {
public:
    /// `input` is 0 or 1; null disconnects it.
    void Connect(int input, std::shared_ptr<ClipPlayer> player);
    const std::shared_ptr<ClipPlayer>& Input(int input) const { return _players.at(input); }
    void SetWeight(int input, float weight) { _weights.at(input) = std::max(weight, 0.0f); }
    float Weight(int input) const { return _weights.at(input); }
    void SetNormalizeWeights(bool normalizes) { _normalizesWeights = normalizes; }

private:
    void Advance(float seconds) override;
    bool IsBusy() const override { return _players[0] || _players[1]; }

    std::array<std::shared_ptr<ClipPlayer>, 2> _players;
    std::array<float, 2> _weights{};
    bool _normalizesWeights = false;
    Rig _rig;
};

}  // namespace veltrune
