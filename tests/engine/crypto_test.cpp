/*
 * Checks the digests, encodings, cipher and password hashes against known results, and that
 * malformed input throws instead of giving bytes.
 */
#include "engine/crypto/crypto.h"

namespace veltrune::crypto {
namespace {

TEST(Crypto, MatchesTheStandards) {
    EXPECT_EQ(Hex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // One, two and three bytes give two, one and no padding signs.
    for (const auto& [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    // The second case of RFC 4231.
    EXPECT_EQ(Hex(HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // From: openssl enc -aes-128-ecb
    EXPECT_EQ(Base64Encode(AesEncrypt("1234567890123456", "Veltrune")), "7PlLholiv4u++R25dKoKBw==");
}

TEST(Crypto, RefusesMalformedInput) {
    // In turn: a wrong length, too much padding, data after padding, padding first, a foreign
    // character, trailing spaces.
    for (const char* text : {"Zg=", "Z===", "Zg=a", "=Zg=", "Zm9*", "Zm9v    "})
        EXPECT_THROW(Base64Decode(text), Error) << text;
    for (const char* bytes : {"", "short", "sixteen bad byte"})
        EXPECT_THROW(AesDecrypt("1234567890123456", bytes), Error);
}

TEST(Crypto, PasswordHashesAreSalted) {
    const std::string hash = HashPassword("secret");
    EXPECT_NE(hash, HashPassword("secret"));
    // Two hashes of one password differ, so checking needs the salt from the hash itself.
    EXPECT_TRUE(VerifyPassword("secret", hash));
    EXPECT_FALSE(VerifyPassword("Secret", hash));
    EXPECT_FALSE(VerifyPassword("", ""));
}

}  // namespace
}  // namespace veltrune::crypto
