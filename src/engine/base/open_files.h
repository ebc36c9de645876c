#pragma once

#include <cstdint>

namespace veltrune {

/// Raises the number of files this process may hold open to the most the system lets it have, as a server does at
/// its start (connections, sound, the cache and the database all take descriptors), and logs the figure reached.
/// Returns that figure, or 0 when the system does not say.
uint64_t RaiseOpenFileLimit();

}  // namespace veltrune
