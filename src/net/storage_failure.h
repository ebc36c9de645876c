#pragma once

#include <string>
#include <system_error>

namespace veltrune {

/// What a player is told of a file that the data folder refused: the cause, and what to do before a retry.
/// `canClearCache` where the title's cache clear can be reached, and would take away what stands in the way.
std::string StorageFailureText(std::error_code error, bool canClearCache);

}  // namespace veltrune
