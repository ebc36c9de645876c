#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/json.h"
#include "engine/crypto/rsa_key.h"

namespace veltrune {

/// Request envelopes and reply signatures, under the server's public key. Safe on any thread.
/// Malformed Base64 and a missing key throw `crypto::Error`.
class RSACrypto {
public:
    /// Takes the key of the server profile, or else the packaged one.
    RSACrypto();

    /// The envelope `{"data", "h"}` of a payload.
    Json Encrypt(std::string_view data) const;
    /// The payload's digest, encrypted for the server, in Base64.
    std::string CreateSignature(std::string_view bytes) const;
    /// Both arguments are Base64.
    bool Verify(std::string_view data, std::string_view signature) const;

    static std::string MD5Hash(std::string_view bytes);
    static std::string MD5HashString(std::string_view bytes);

private:
    const crypto::RsaKey& Key() const;

    std::optional<crypto::RsaKey> _publicKey;
};

/// Encrypts what the client keeps on the device, with the key of the server profile.
/// Decrypting damaged data throws `crypto::Error`.
class AESCrypto {
public:
    static std::string EncryptAes(std::string_view bytes);
    static std::string EncryptAesBase64(std::string_view text);
    /// The plain bytes, filled up with zero bytes to the length of the input.
    static std::string DecryptAes(std::string_view bytes);
    static std::string DecryptAesBase64(std::string_view text);
};

}  // namespace veltrune
