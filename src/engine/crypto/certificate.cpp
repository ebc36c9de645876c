/*
 * Makes X.509 certificates, each with a fresh P-256 key, and returns both as PEM text. The root
 * and the server certificate go through the same Issue, and differ in their extensions and in who
 * signs: the root signs itself, while a server certificate is signed with the root's key, read
 * back from its PEM. Extensions are given as text in OpenSSL's configuration syntax.
 */
#include "engine/crypto/certificate.h"

#include <arpa/inet.h>
#include <openssl/ec.h>
#include <openssl/x509v3.h>

#include "engine/crypto/openssl_support.h"

namespace veltrune::crypto {
namespace {

using namespace detail;

constexpr long kDay = 24 * 60 * 60;
// In seconds this is 7300 * 86400 = 630,720,000, which fits even a 32-bit `long`, the type that
// X509_time_adj takes.
constexpr long kValidDays = 20 * 365;
/// A player's clock may be far behind the server's, and a certificate that is not valid yet turns every call away.
constexpr long kValidDaysBefore = 365;

struct Extension {
    int id;
    std::string value;
};

/// Without an issuer the certificate signs itself.
Credentials Issue(const std::string& name, const std::vector<Extension>& extensions, X509* issuer, EVP_PKEY* issuerKey,
                  std::time_t madeAt) {
    const auto key = Own(EVP_EC_gen("P-256"), EVP_PKEY_free, "cannot make a TLS key");
    const auto owned = Own(X509_new(), X509_free);
    X509* certificate = owned.get();
    if (!issuer) issuer = certificate;

    // A random serial keeps the certificates of one issuer apart without a stored counter.
    const std::string serial = RandomBytes(16);
    const auto serialNumber = Own(BN_bin2bn(In(serial), Length(serial), nullptr), BN_free);
    BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(certificate));
    X509_set_version(certificate, X509_VERSION_3);
    // Both limits count from `madeAt`, not from the current time.
    X509_time_adj(X509_getm_notBefore(certificate), -kValidDaysBefore * kDay, &madeAt);
    X509_time_adj(X509_getm_notAfter(certificate), kValidDays * kDay, &madeAt);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_UTF8, In(name), Length(name), -1, 0);
    // Comes after the subject is set: a root is its own issuer and copies the name that it has
    // just been given.
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
    // Must precede the extensions, because the "hash" key identifier is computed from this public
    // key.
    X509_set_pubkey(certificate, key.get());

    X509V3_CTX context{};
    // Lets "keyid" find the issuer's key identifier, and "hash" the certificate's own key.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    for (const auto& [id, value] : extensions) {
        const auto extension =
            Own(X509V3_EXT_conf_nid(nullptr, &context, id, value.c_str()), X509_EXTENSION_free, "malformed host name");
        X509_add_ext(certificate, extension.get(), -1);
    }
    // Signed last, since the signature covers all the fields set above.
    Require(X509_sign(certificate, issuerKey ? issuerKey : key.get(), EVP_sha256()) > 0, "cannot sign the certificate");
    return {Written([&](BIO* out) { return PEM_write_bio_X509(out, certificate); }), PrivateKeyPem(key.get())};
}

// The hosts "localhost" and "game" give "DNS:localhost,DNS:game"; a dotted IPv4 address gets "IP:"
// instead, as clients match addresses against that kind of entry.
std::string AlternativeNames(const std::vector<std::string>& hosts) {
    std::string names;
    for (const std::string& host : hosts) {
        in_addr address{};
        if (!names.empty()) names += ',';
        names += (inet_pton(AF_INET, host.c_str(), &address) == 1 ? "IP:" : "DNS:") + host;
    }
    return names;
}

}  // namespace

Credentials MakeRootCertificate(const std::string& name, std::time_t madeAt) {
    return Issue(name,
                 {{NID_basic_constraints, "critical,CA:TRUE"},
                  {NID_key_usage, "critical,keyCertSign"},
                  {NID_subject_key_identifier, "hash"}},
                 nullptr, nullptr, madeAt);
}

Credentials IssueServerCertificate(const Credentials& root, const std::vector<std::string>& hosts, std::time_t madeAt) {
    const auto stream = Own(BIO_new_mem_buf(root.certificate.data(), Length(root.certificate)), BIO_free_all);
    const auto issuer =
        Own(PEM_read_bio_X509(stream.get(), nullptr, nullptr, nullptr), X509_free, "malformed certificate");
    // The key from ReadPrivateKey is a temporary that lives until Issue has returned.
    return Issue("server",
                 {{NID_basic_constraints, "critical,CA:FALSE"},
                  {NID_ext_key_usage, "serverAuth"},
                  {NID_authority_key_identifier, "keyid"},
                  {NID_subject_alt_name, AlternativeNames(hosts)}},
                 issuer.get(), ReadPrivateKey(root.privateKey).get(), madeAt);
}

}  // namespace veltrune::crypto
