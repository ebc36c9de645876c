/*
 * Gives RSA keys in two forms, private as PEM and public as XML with Base64 numbers, and the four
 * operations on them. Each operation sets up a fresh context with PKCS#1 v1.5 padding through
 * Begin; signatures add MD5 through BeginSignature. Encrypt, Decrypt and Sign then share Apply,
 * while Verify calls the library itself because a mismatch is an answer and not an error.
 */
#include "engine/crypto/rsa_key.h"

#include <fmt/format.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <pugixml.hpp>

#include "engine/crypto/openssl_support.h"

namespace veltrune::crypto {
namespace {

using namespace detail;

constexpr unsigned kKeyBits = 2048;

auto Begin(EVP_PKEY* key, int (*init)(EVP_PKEY_CTX*)) {
    auto context = Own(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    // `init` picks the operation and must come first, since padding can be set only on a context
    // that has one.
    Require(init(context.get()) == 1 && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1,
            "unusable RSA key");
    return context;
}

auto BeginSignature(EVP_PKEY* key, int (*init)(EVP_PKEY_CTX*)) {
    auto context = Begin(key, init);
    // Only names the digest that is recorded in the signature. The library does not hash here, so
    // Sign and Verify pass in the finished MD5.
    Require(EVP_PKEY_CTX_set_signature_md(context.get(), EVP_md5()) == 1, "MD5 is unavailable");
    return context;
}

template <class Operation>
std::string Apply(EVP_PKEY_CTX* context, Operation operation, std::string_view bytes) {
    // Goes in as the room available, 256 bytes for a 2048-bit key, and comes out as the bytes
    // written, which are fewer after decryption.
    size_t length = static_cast<size_t>(EVP_PKEY_get_size(EVP_PKEY_CTX_get0_pkey(context)));
    std::string result(length, '\0');
    Require(operation(context, Out(result), &length, In(bytes), bytes.size()) == 1, "the RSA operation failed");
    result.resize(length);
    return result;
}

auto ReadNumber(pugi::xml_node key, const char* name) {
    // A missing element reads as empty text, which decodes to no bytes and is refused below.
    const std::string bytes = Base64Decode(key.child_value(name));
    Require(!bytes.empty(), "malformed public key");
    return Own(BN_bin2bn(In(bytes), Length(bytes), nullptr), BN_free);
}

std::string NumberText(const EVP_PKEY* key, const char* name) {
    BIGNUM* raw = nullptr;
    EVP_PKEY_get_bn_param(key, name, &raw);
    // The library allocates the number for the caller. If the key has no such number, `raw` stays
    // null and Own throws.
    const auto number = Own(raw, BN_free, "not an RSA key");
    // Big-endian without leading zeros: the exponent 65537 takes 3 bytes, 1 0 1, and becomes
    // "AQAB".
    std::string bytes(static_cast<size_t>(BN_num_bytes(raw)), '\0');
    BN_bn2bin(raw, Out(bytes));
    return Base64Encode(bytes);
}

}  // namespace

RsaKey RsaKey::Generate() { return RsaKey(Own(EVP_RSA_gen(kKeyBits), EVP_PKEY_free, "cannot make an RSA key")); }

RsaKey RsaKey::FromPrivatePem(std::string_view pem) { return RsaKey(ReadPrivateKey(pem)); }

RsaKey RsaKey::FromPublicXml(std::string_view xml) {
    // Trimming allows line breaks around the numbers, which Base64Decode would refuse.
    pugi::xml_document document;
    Require(document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_trim_pcdata),
            "no public key");
    const auto modulus = ReadNumber(document.document_element(), "Modulus");
    const auto exponent = ReadNumber(document.document_element(), "Exponent");

    const auto builder = Own(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get());
    OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get());
    // The builder holds only pointers to the numbers until this call, so `modulus` and `exponent`
    // must live at least this long.
    const auto parameters = Own(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
    const auto context = Own(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    // Starts as null, so that Own reports a key that could not be built.
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(context.get());
    EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, parameters.get());
    return RsaKey(Own(key, EVP_PKEY_free, "malformed public key"));
}

std::string RsaKey::PrivatePem() const { return PrivateKeyPem(_key.get()); }

std::string RsaKey::PublicXml() const {
    return fmt::format("<RSAKeyValue><Modulus>{}</Modulus><Exponent>{}</Exponent></RSAKeyValue>",
                       NumberText(_key.get(), OSSL_PKEY_PARAM_RSA_N), NumberText(_key.get(), OSSL_PKEY_PARAM_RSA_E));
}

// The padding takes at least 11 bytes, so a 2048-bit key encrypts at most 256 - 11 = 245 bytes at
// once; more throws.
std::string RsaKey::Encrypt(std::string_view bytes) const {
    return Apply(Begin(_key.get(), EVP_PKEY_encrypt_init).get(), EVP_PKEY_encrypt, bytes);
}

// Needs the private half: a key from FromPublicXml throws here, and in Sign as well.
std::string RsaKey::Decrypt(std::string_view bytes) const {
    return Apply(Begin(_key.get(), EVP_PKEY_decrypt_init).get(), EVP_PKEY_decrypt, bytes);
}

std::string RsaKey::Sign(std::string_view bytes) const {
    // The context is a temporary that lives until Apply has returned, so the raw pointer stays
    // valid.
    return Apply(BeginSignature(_key.get(), EVP_PKEY_sign_init).get(), EVP_PKEY_sign, Md5(bytes));
}

bool RsaKey::Verify(std::string_view bytes, std::string_view signature) const {
    const std::string digest = Md5(bytes);
    const auto context = BeginSignature(_key.get(), EVP_PKEY_verify_init);
    const bool isValid =
        EVP_PKEY_verify(context.get(), In(signature), signature.size(), In(digest), digest.size()) == 1;
    // A signature that does not match leaves errors in the thread's queue, and no Require clears
    // them on this path.
    ERR_clear_error();
    return isValid;
}

}  // namespace veltrune::crypto
