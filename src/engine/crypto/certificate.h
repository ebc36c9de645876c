#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace veltrune::crypto {

/// A certificate and its private key, both as PEM text.
struct Credentials {
    std::string certificate;
    std::string privateKey;
};

/// A self-signed authority for clients to trust. Certificates are valid from well before `madeAt`, the time by the
/// clock of the machine that makes them.
Credentials MakeRootCertificate(const std::string& name, std::time_t madeAt = std::time(nullptr));

/// A TLS server certificate for the given host names and addresses.
Credentials IssueServerCertificate(const Credentials& root, const std::vector<std::string>& hosts,
                                   std::time_t madeAt = std::time(nullptr));

}  // namespace veltrune::crypto
