#pragma once

#include <map>
#include <set>

#include "pack/files.h"

namespace veltrune::pack {

/// The cue names of each sound bank.
using CueNames = std::map<std::string, std::set<std::string>>;

/// The master tables below `folder` (a table is a file or a folder of files), checked against the game's data rules:
/// ids that must name rows, pictures that must be baked, cues that must be in their bank, values out of range, and
/// lists that must run parallel. Each error names the table, the row's key and the column.
/// `pictures` holds the names of the baked files below the resources folder.
std::vector<std::string> CheckMaster(const fs::path& folder, const std::set<std::string>& pictures,
                                     const CueNames& cues);

}  // namespace veltrune::pack
