#pragma once

#include <string_view>

namespace veltrune {

/// Logs the exception being handled as an error. Only inside a `catch`.
void LogCurrentException(std::string_view during);

/// Runs a callback so that its failure is logged and does not end the frame. False when it failed.
template <class F>
bool RunGuarded(std::string_view during, F&& callback) {
    try {
        callback();
        return true;
    } catch (...) {
        LogCurrentException(during);
        return false;
    }
}

}  // namespace veltrune
