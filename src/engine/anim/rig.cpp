/*
 * Samples up to two clips for each object they move, mixes the two poses and writes the result
 * through a PoseTarget. Bindings are rebuilt when either clip changes, after the old ones have
 * been restored, so that the new targets capture authored values and not animated ones.
 */
#include "engine/anim/rig.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/object.h"

namespace veltrune {
namespace {

Pose Sample(const std::vector<const Motion*>& motions, const Rig::Input& input) {
    Pose pose;
    for (const Motion* motion : motions) motion->AddTo(pose, input.clip->TimeAt(input.elapsed), input.elapsed);
    return pose;
}

}  // namespace

void Rig::Apply(Object& root, const std::array<Input, 2>& inputs, float share, float strength) {
    if (_clips[0] != inputs[0].clip || _clips[1] != inputs[1].clip) {
        Release();
        _clips = {inputs[0].clip, inputs[1].clip};
        Bind(root);
    }
    // By index: activating an object runs game code, which may play another state.
    for (size_t i = 0; i < _joints.size() && _clips[0] == inputs[0].clip; ++i) {
        const Joint& joint = _joints[i];
        const Pose first = Sample(joint.motions[0], inputs[0]);
        // An input without a clip has no motions and samples as the neutral pose, so mixing with
        // it leads back to the authored look.
        const Pose mixed = share > 0 ? Lerp(first, Sample(joint.motions[1], inputs[1]), share) : first;
        joint.target.Apply(strength < 1 ? Lerp(Pose{}, mixed, strength) : mixed);
    }
}

void Rig::Release() {
    _clips = {};
    // The list is emptied before anything is restored, so game code woken by a restored object
    // finds no stale joints here.
    for (const Joint& joint : std::exchange(_joints, {})) joint.target.Restore();
}

void Rig::Bind(Object& root) {
    for (size_t input = 0; input < _clips.size(); ++input) {
        if (!_clips[input]) continue;
        for (const AnimationClip::Track& track : _clips[input]->tracks) {
            auto joint = std::ranges::find(_joints, track.path, &Joint::path);
            if (joint == _joints.end()) joint = _joints.insert(joint, {.path = track.path});
            joint->motions[input].push_back(&track.motion);
            // The union of both clips' channels: what only one clip moves is mixed with the
            // other's neutral value.
            joint->channels |= track.motion.Channels();
        }
    }
    for (Joint& joint : _joints) {
        const bool isOptional = joint.path.ends_with('?');
        // "hand?" becomes "hand" and may be absent without an error; an empty path means the root
        // itself.
        const std::string_view path = joint.path.substr(0, joint.path.size() - (isOptional ? 1 : 0));
        if (const Ref<Object> object = path.empty() ? Ref<Object>(&root) : root.Find(path)) {
            joint.target = PoseTarget(*object, joint.channels);
        } else if (!isOptional) {
            Log::Error("A clip moves \"{}\", which {} does not have", path, root.Path());
        }
    }
}

}  // namespace veltrune
