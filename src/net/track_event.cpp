/*
 * Adds one game event to the lists of two outside services, with the value as text in the first
 * and as a number in the second.
 */
#include "net/track_event.h"

#include "data/user/user_data.h"
#include "data/user/user_records.h"
#include "engine/base/log.h"
#include "net/outside_services.h"

namespace veltrune {

void TrackEvent::TrackEventSend(const std::string& name, uint32_t val) {
    Log::Info("SDK Track name = {}", name);
    Log::Info("val = {}", val);
    AttributionService::Instance().events.push_back(
        {name, {{"currency", "JPY"}, {"revenue", "0"}, {"quantity", std::to_string(val)}}});

    OfferWallService& offerWall = OfferWallService::Instance();
    // An id of zero leaves the one set earlier in place; the rank below is treated alike.
    if (const uint32_t ownId = UserData::Instance().GetValue()->_ownId) offerWall.userId = std::to_string(ownId);
    if (const uint32_t rankId = UserRank::Instance().GetValue()->_rankId) offerWall.userLevel = rankId;
    offerWall.events.push_back({name, val});
}

}  // namespace veltrune
