/*
 * Rethrows the exception being handled to learn its type, and logs its message if it is a
 * std::exception.
 */
#include "engine/core/guard.h"

#include <exception>

#include "engine/base/log.h"

namespace veltrune {

void LogCurrentException(std::string_view during) {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error("{} failed: {}", during, error.what());
    } catch (...) {
        Log::Error("{} failed", during);
    }
}

}  // namespace veltrune
