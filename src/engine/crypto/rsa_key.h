#pragma once

#include <memory>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace veltrune::crypto {

/// An immutable RSA key, public or private, with PKCS#1 v1.5 padding. Failures throw `crypto::Error`.
class RsaKey {
public:
    static RsaKey Generate();
    static RsaKey FromPrivatePem(std::string_view pem);
    /// Reads `<RSAKeyValue>` with its Base64 `<Modulus>` and `<Exponent>`.
    static RsaKey FromPublicXml(std::string_view xml);

    std::string PrivatePem() const;
    std::string PublicXml() const;

    std::string Encrypt(std::string_view bytes) const;
    std::string Decrypt(std::string_view bytes) const;
    /// Signatures are made over the MD5 digest of `bytes`.
    std::string Sign(std::string_view bytes) const;
    bool Verify(std::string_view bytes, std::string_view signature) const;

private:
    explicit RsaKey(std::shared_ptr<evp_pkey_st> key) : _key(std::move(key)) {}

    std::shared_ptr<evp_pkey_st> _key;
};

}  // namespace veltrune::crypto
