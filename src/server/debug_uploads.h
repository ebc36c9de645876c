#pragma once

#include <filesystem>

namespace veltrune::server {

/// Whether the server takes the debug tools' uploads, which only a server started with `--debug` does, and the
/// folder below which they are kept.
struct DebugUploads {
    bool isOpen = false;
    std::filesystem::path folder;
};

}  // namespace veltrune::server
