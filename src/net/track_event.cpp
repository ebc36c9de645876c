#include "net/track_event.h"

#include "engine/base/log.h"
#include "net/outside_services.h"

namespace veltrune {

void TrackEvent::TrackEventSend(const std::string& name, uint32_t val) {
    Log::Info("SDK Track name = {}", name);
    Log::Info("val = {}", val);
    AttributionService::Instance().events.push_back(
        {name, {{"currency", "JPY"}, {"revenue", "0"}, {"quantity", std::to_string(val)}}});

    OfferWallService& offerWall = OfferWallService::Instance();
    // TODO: user id and level
    offerWall.events.push_back({name, val});
}

}  // namespace veltrune
