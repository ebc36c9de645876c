#pragma once

#include <cstdint>
#include <string>

namespace veltrune {

class TrackEvent {
public:
    /// Reports a game event to the attribution service and the offer wall.
    static void TrackEventSend(const std::string& name, uint32_t val);
};

}  // namespace veltrune
