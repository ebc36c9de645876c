#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

/// Encodings, digests and ciphers. Bytes travel as `std::string`. Safe on any thread.
namespace veltrune::crypto {

/// Malformed input, a wrong key or a failure of the library.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Base64Encode(std::string_view bytes);
std::string Base64Decode(std::string_view text);
/// Two lower-case digits for each byte.
std::string Hex(std::string_view bytes);
/// Whether the text is as `Hex` writes `byteCount` bytes.
bool IsHex(std::string_view text, size_t byteCount);

/// The 16 bytes of the digest.
std::string Md5(std::string_view bytes);
/// A SHA-256 digest of bytes that may arrive in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    /// The 32 bytes of the digest of all that was added.
    std::string Finish();

private:
    struct Context;
    Context* _context;
};

/// The 32 bytes of the digest of `bytes`, for what must not be forged by a chosen collision.
std::string Sha256Of(std::string_view bytes);
/// The 32 bytes of HMAC-SHA-256 of `bytes` under `key`: proof that whoever holds the key wrote them.
std::string HmacSha256(std::string_view key, std::string_view bytes);

/// AES-128 in ECB mode with PKCS#7 padding; the key has 16 bytes.
std::string AesEncrypt(std::string_view key, std::string_view bytes);
std::string AesDecrypt(std::string_view key, std::string_view bytes);

/// From the system's secure generator, never from the game's seeded one.
std::string RandomBytes(size_t count);
/// 32 random lower-case hexadecimal digits.
std::string NewGuid();
/// Whether the text is as `NewGuid` makes them.
inline bool IsGuid(std::string_view text) { return IsHex(text, 16); }

/// A salted, slow hash to store in a password's place.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, std::string_view hash);

}  // namespace veltrune::crypto
