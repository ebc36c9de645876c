#pragma once

#include "scenes/startup/chained_popup.h"

namespace veltrune {

/// Tells that the server no longer knows this device, and offers a new account or a transfer, as to a new player.
/// Closing it keeps the stored identity. The caller opens it.
class UnknownDevicePopup : public ChainedPopup {
public:
    static Ref<UnknownDevicePopup> Create(Action startAnew, Action transfer);
};

}  // namespace veltrune
