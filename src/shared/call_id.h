#pragma once

namespace veltrune {

/// The payload member by which the client names each API call. It stays the same across the call's retries, so that
/// the server can answer a repeat with the reply it already made instead of applying the call again.
inline constexpr char kCallIdKey[] = "request_id";
/// Longer ids are refused, so that none can fill the server's store.
inline constexpr size_t kMostCallIdLength = 64;

}  // namespace veltrune
