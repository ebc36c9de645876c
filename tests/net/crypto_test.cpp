#include <gtest/gtest.h>

#include "engine/crypto/crypto.h"
#include "net/common_define.h"
#include "net/crypto.h"

namespace veltrune {
namespace {

// A profile without a key, and no key packaged with the game: the envelope is refused when it is made, not earlier.
TEST(RsaCryptoTest, WithoutAnyKeyEnvelopesAreRefused) {
    const ServerProfile saved = CommonDefine::Profile();
    CommonDefine::Configure(ServerProfile{});
    const RSACrypto envelopes;
    EXPECT_THROW((void)envelopes.Encrypt("{}"), crypto::Error);
    EXPECT_THROW((void)envelopes.Verify("e30=", "e30="), crypto::Error);
    CommonDefine::Configure(saved);
}

}  // namespace
}  // namespace veltrune
