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

/// The costly calls, in the order of the bench's rows.
enum class Costly {
    kLongCardLists,
    kLongWords,
    kPaddedCalls,
    kTablesAskedAgain,
    kSearches,
    kLongTableLists,
    kLongTimeLists,
    kLongGuesses
};

/// A call of the player of `uuid` on the server at `host`: a deck of 300,000 card ids, a name check of a 700 kB text,
/// a call padded with 40,000 members, the login's tables asked for 64 times over a 700 kB device token that the
/// player tried to store, a search for an opponent (beside those that `LeaveSearches` left), a list of 700,001 master
/// tables, one table asked for with 700,001 cached times, or a guess of 700 kB at the password of a room that the
/// player made.
CostlyCall MakeCostlyCall(Costly kind, const std::string& host, const std::string& uuid);

}  // namespace veltrune
