#pragma once

#include <memory>
#include <string>

#include "engine/base/json.h"
#include "engine/transport/websocket.h"

namespace veltrune {

/// The id that a polling handshake gives, waiting for its upgrade; empty when none came.
std::string PresenceHandshake();

/// A presence connection past its polling handshake and its upgrade, spoken to by hand as a stranger would, on the
/// server that `CommonDefine` was given. `sid` gets its id.
std::unique_ptr<websocket::Client> OpenPresence(std::string* sid = nullptr, websocket::Options options = {});

/// The frame of a presence event whose data the device of `uuid` signed, with `data`'s other members.
std::string SignedPresenceEvent(const std::string& name, const std::string& uuid, Json data);

}  // namespace veltrune
