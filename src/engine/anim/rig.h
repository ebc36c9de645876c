#pragma once

#include <array>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace veltrune {

/// Poses the objects under a root by a mix of two clips. What a clip has moved goes back when the clip is replaced.
class Rig {
public:
    struct Input {
        const AnimationClip* clip = nullptr;
        float elapsed = 0;
    };

    /// `share` is the second input's, from 0 to 1. Below a `strength` of 1 the objects keep that much of their own
    /// pose.
    void Apply(Object& root, const std::array<Input, 2>& inputs, float share, float strength = 1);
    /// Restores every object. Must be called before a clip in use is freed.
    void Release();

private:
    struct Joint {
        std::string_view path;
        std::array<std::vector<const Motion*>, 2> motions = {};
        unsigned channels = 0;
        PoseTarget target = {};
    };

    void Bind(Object& root);

    std::array<const AnimationClip*, 2> _clips{};
    std::vector<Joint> _joints;
};

}  // namespace veltrune
