#pragma once

#include <filesystem>

#include "engine/crypto/certificate.h"
#include "engine/crypto/rsa_key.h"

namespace veltrune::server {

/// The secrets that clients know a server by.
struct ServerKeys {
    crypto::RsaKey signingKey;
    crypto::Credentials root;

    /// Makes them on first use. Several processes may share the folder.
    static ServerKeys LoadOrCreate(const std::filesystem::path& folder);
};

}  // namespace veltrune::server
