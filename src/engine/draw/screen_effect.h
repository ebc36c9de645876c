#pragma once

#include <memory>
#include <string_view>

#include "engine/core/component.h"

namespace veltrune {

/// The settings of a camera's motion blur; a resource, written as JSON with these members.
struct ScreenEffectProfile {
    /// 0 to 360: for how much of a frame the shutter is open.
    float shutterAngle = 270;
    /// Over about how many frames a movement leaves its trail.
    int sampleCount = 10;
    /// 0 to 1: lengthens the trail further.
    float frameBlending = 0;

    /// Null when it is missing.
    static std::shared_ptr<ScreenEffectProfile> Load(std::string_view path);
};

/// On a camera's object: while it is enabled and has a profile, the earlier frames linger in what that camera and those
/// behind it show.
class ScreenEffect : public Component {
public:
    const std::shared_ptr<ScreenEffectProfile>& Profile() const { return _profile; }
    void SetProfile(std::shared_ptr<ScreenEffectProfile> profile) { _profile = std::move(profile); }
    void ResetTemporalEffects() { _hasHistory = false; }

    /// Called once for each picture: the share of the previous one that stays in it.
    float NextTrailStrength();

private:
    std::shared_ptr<ScreenEffectProfile> _profile;
    bool _hasHistory = false;
};

}  // namespace veltrune
