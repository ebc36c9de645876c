#pragma once

namespace veltrune {

/// The text of the plain error that answers a uuid the server does not know, as after its data was lost. A client
/// that knows it offers a new account or a transfer; any other shows the plain error, as it always has.
inline constexpr char kUnknownDeviceText[] = "unknown device";

}  // namespace veltrune
