#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/transport/https.h"

namespace veltrune {

/// A call whose work grows with what its caller sends, or with what a crowd left behind, sealed once in the envelope
/// of the server that `ServerProcess::Trust` took, so that a crowd can send it again and again as it stands.
struct CostlyCall {
    std::string name;
    https::Request request;
};

/// Leaves in the data folder of a server that does not run the searches for an opponent that a crowd leaves behind
/// in ten minutes, each given up for the next.
void LeaveSearches(const std::filesystem::path& folder, int count);

/// The calls of the player of `uuid` on the server at `host`, who stores a long text first where the server takes
/// it: a deck of 300,000 card ids, a name check of a long text, a call padded with 40,000 members, the login's tables
/// asked for 64 times over that text, and a search for an opponent (beside those that `LeaveSearches` left).
std::vector<CostlyCall> CostlyCalls(const std::string& host, const std::string& uuid);

}  // namespace veltrune
