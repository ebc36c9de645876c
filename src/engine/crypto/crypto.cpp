/*
 * Wraps OpenSSL's digests, ciphers and random generator, and adds Base64, hexadecimal and password
 * hashes. The functions take views and return new strings, and throw Error when the library
 * reports a failure. Sha256 is the one piece with state, fed by Add and closed by Finish. A
 * password hash is text that carries its own salt in front, which VerifyPassword reads back to
 * repeat the computation.
 */
#include "engine/crypto/crypto.h"

#include <algorithm>

#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "engine/crypto/openssl_support.h"

namespace veltrune::crypto {
namespace {

using namespace detail;

constexpr size_t kAesBlock = 16;
constexpr size_t kSaltDigits = 32;
constexpr int kPasswordRounds = 20'000;

std::string Aes(std::string_view key, std::string_view bytes, bool encrypts) {
    // Checked first, because the cipher reads 16 bytes from the pointer whatever the length of the
    // view.
    Require(key.size() == kAesBlock, "an AES key has 16 bytes");
    const auto context = Own(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes: 20 bytes become 32, and 16 become 32 too.
    std::string result(bytes.size() + kAesBlock, '\0');
    int body = 0;
    int tail = 0;
    Require(EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, In(key), nullptr, encrypts) == 1 &&
                EVP_CipherUpdate(context.get(), Out(result), &body, In(bytes), Length(bytes)) == 1 &&
                EVP_CipherFinal_ex(context.get(), Out(result) + body, &tail) == 1,
            "malformed AES data");
    result.resize(static_cast<size_t>(body + tail));
    return result;
}

std::string SaltedHash(std::string_view password, std::string_view salt) {
    std::string hash(32, '\0');
    Require(PKCS5_PBKDF2_HMAC(password.data(), Length(password), In(salt), Length(salt), kPasswordRounds, EVP_sha256(),
                              Length(hash), Out(hash)) == 1,
            "cannot hash the password");
    // 32 digits of salt and 64 of hash make 96 characters. The salt goes into the hash as these
    // digits, not as the bytes they stand for.
    return std::string(salt) + Hex(hash);
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. The library also
    // writes a closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(Out(text), In(bytes), Length(bytes));
    return text;
}

std::string Base64Decode(std::string_view text) {
    // The library reads "=" as a zero digit wherever it stands.
    const size_t padding = text.size() - std::min(text.find('='), text.size());
    // "QQ==" has a padding of 2 and passes. "QQ=Q" counts 2 as well but does not end with "=", and
    // "Q=Q=" counts 3.
    Require(text.size() % 4 == 0 && padding <= 2 && (padding == 0 || text.ends_with('=')), "malformed Base64");
    std::string bytes(text.size() / 4 * 3, '\0');
    Require(EVP_DecodeBlock(Out(bytes), In(text), Length(text)) == Length(bytes), "malformed Base64");
    // The library decodes padding to zero bytes: "QUI=" gives 3 bytes, of which 2 are kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string Hex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

bool IsHex(std::string_view text, size_t byteCount) {
    return text.size() == byteCount * 2 &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string Md5(std::string_view bytes) {
    std::string digest(16, '\0');
    Require(EVP_Digest(bytes.data(), bytes.size(), Out(digest), nullptr, EVP_md5(), nullptr) == 1,
            "MD5 is unavailable");
    return digest;
}

// Keeps the OpenSSL types out of the header.
struct Sha256::Context {
    decltype(Own(EVP_MD_CTX_new(), EVP_MD_CTX_free)) digest = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
};

Sha256::Sha256() {
    // Owned here until the digest is ready, because the destructor does not run when a constructor
    // throws.
    auto context = std::make_unique<Context>();
    Require(EVP_DigestInit_ex(context->digest.get(), EVP_sha256(), nullptr) == 1, "SHA-256 is unavailable");
    _context = context.release();
}

Sha256::~Sha256() { delete _context; }

void Sha256::Add(std::string_view bytes) {
    Require(EVP_DigestUpdate(_context->digest.get(), bytes.data(), bytes.size()) == 1, "SHA-256 failed");
}

// Closes the digest: nothing can be added afterwards, so call it once.
std::string Sha256::Finish() {
    std::string digest(32, '\0');
    Require(EVP_DigestFinal_ex(_context->digest.get(), Out(digest), nullptr) == 1, "SHA-256 failed");
    return digest;
}

std::string Sha256Of(std::string_view bytes) {
    Sha256 digest;
    digest.Add(bytes);
    return digest.Finish();
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
    std::string mac(32, '\0');
    unsigned int length = 0;
    Require(HMAC(EVP_sha256(), key.data(), Length(key), In(bytes), bytes.size(), Out(mac), &length) != nullptr &&
                length == mac.size(),
            "cannot sign");
    return mac;
}

std::string AesEncrypt(std::string_view key, std::string_view bytes) { return Aes(key, bytes, true); }

std::string AesDecrypt(std::string_view key, std::string_view bytes) { return Aes(key, bytes, false); }

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    Require(RAND_bytes(Out(bytes), Length(bytes)) == 1, "no source of randomness");
    return bytes;
}

std::string NewGuid() { return Hex(RandomBytes(16)); }

std::string HashPassword(std::string_view password) { return SaltedHash(password, Hex(RandomBytes(kSaltDigits / 2))); }

bool VerifyPassword(std::string_view password, std::string_view hash) {
    // A hash cut to 10 characters is all taken as salt and gives 74 characters, so the sizes
    // differ and the answer is false.
    const std::string expected = SaltedHash(password, hash.substr(0, kSaltDigits));
    // CRYPTO_memcmp takes the same time wherever the first difference lies. It needs equal sizes,
    // hence the order.
    return expected.size() == hash.size() && CRYPTO_memcmp(expected.data(), hash.data(), hash.size()) == 0;
}

}  // namespace veltrune::crypto
