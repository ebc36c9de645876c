/*
 * Reads motion blur settings from JSON and turns them into the share of the last picture that
 * stays in the next.
 */
#include "engine/draw/screen_effect.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

// Below 1, so that older pictures always fade.
constexpr float kStrongestTrail = 0.9f;

std::shared_ptr<ScreenEffectProfile> DecodeProfile(const ResourceFile& file) {
    const Json json = Json::parse(file.bytes);
    return std::make_shared<ScreenEffectProfile>(ScreenEffectProfile{json.at("shutterAngle").get<float>(),
                                                                     json.at("sampleCount").get<int>(),
                                                                     json.at("frameBlending").get<float>()});
}

}  // namespace

VELTRUNE_RESOURCE(ScreenEffectProfile, ".json", DecodeProfile);
VELTRUNE_COMPONENT(ScreenEffect);

std::shared_ptr<ScreenEffectProfile> ScreenEffectProfile::Load(std::string_view path) {
    return Resources::Load<ScreenEffectProfile>(path);
}

float ScreenEffect::NextTrailStrength() {
    // The first picture with a profile, or after a reset, has nothing to blend with and gets 0.
    if (!_profile || !std::exchange(_hasHistory, true)) return 0;
    // The defaults give 0.75 * 0.9 = 0.675; a frameBlending of 0.5 lifts that to 0.8375. One
    // sample or fewer leaves no exposure.
    const float exposure = _profile->shutterAngle / 360 * (1 - 1.0f / std::max(1, _profile->sampleCount));
    return std::min(Lerp(exposure, 1.0f, _profile->frameBlending), kStrongestTrail);
}

}  // namespace veltrune
