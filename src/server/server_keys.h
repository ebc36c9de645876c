#pragma once

#include <filesystem>
#include <stdexcept>

#include "engine/crypto/certificate.h"
#include "engine/crypto/rsa_key.h"
#include "server/damaged_file.h"

namespace veltrune::server {

/// The key file is there but cannot be read. Setting it aside lets the next start make new keys, which every client
/// that joined with the old "profile.json" must be given again.
class UnreadableKeys : public DamagedFile {
public:
    explicit UnreadableKeys(std::filesystem::path file);
};

/// The secrets that clients know a server by.
struct ServerKeys {
    crypto::RsaKey signingKey;
    crypto::Credentials root;

    /// Makes them on first use. Several processes may share the folder. Throws `UnreadableKeys` for a damaged file.
    static ServerKeys LoadOrCreate(const std::filesystem::path& folder);
    /// Writes them to the folder again, unless it holds keys: for a folder that has gone while they were in use.
    void Keep(const std::filesystem::path& folder) const;
};

}  // namespace veltrune::server
