#pragma once

#include <string>
#include <vector>

namespace veltrune::crypto {

/// A certificate and its private key, both as PEM text.
struct Credentials {
    std::string certificate;
    std::string privateKey;
};

/// A self-signed authority for clients to trust.
Credentials MakeRootCertificate(const std::string& name);

/// A TLS server certificate for the given host names and addresses.
Credentials IssueServerCertificate(const Credentials& root, const std::vector<std::string>& hosts);

}  // namespace veltrune::crypto
