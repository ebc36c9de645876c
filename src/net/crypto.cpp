/*
 * Wraps requests for the server, checks its signatures and encrypts data kept on the device.
 * RSACrypto takes its public key when constructed, so a later Configure does not reach an existing
 * object; AESCrypto asks the profile for its key at each call.
 */
#include "net/crypto.h"

#include "engine/crypto/crypto.h"
#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/file_utils.h"

namespace veltrune {

RSACrypto::RSACrypto() {
    std::string xml = CommonDefine::Profile().publicKey;
    if (xml.empty())
        xml = FileUtils::Load("Resources/Common/public_key.xml", FileUtils::FileType::kApplication).value_or("");
    // With no key in either place the object is still built, and Key throws at the first use.
    if (!xml.empty()) _publicKey = crypto::RsaKey::FromPublicXml(xml);
}

Json RSACrypto::Encrypt(std::string_view data) const {
    return {{"data", crypto::Base64Encode(data)}, {"h", https::Escape(CreateSignature(data))}};
}

std::string RSACrypto::CreateSignature(std::string_view bytes) const {
    // The digest is encrypted as hex text of 32 characters, not as its 16 raw bytes.
    return crypto::Base64Encode(Key().Encrypt(MD5HashString(bytes)));
}

bool RSACrypto::Verify(std::string_view data, std::string_view signature) const {
    return Key().Verify(crypto::Base64Decode(data), crypto::Base64Decode(signature));
}

std::string RSACrypto::MD5Hash(std::string_view bytes) { return crypto::Md5(bytes); }

std::string RSACrypto::MD5HashString(std::string_view bytes) { return crypto::Hex(MD5Hash(bytes)); }

const crypto::RsaKey& RSACrypto::Key() const {
    if (!_publicKey) throw crypto::Error("the server's public key is missing");
    return *_publicKey;
}

std::string AESCrypto::EncryptAes(std::string_view bytes) {
    return crypto::AesEncrypt(CommonDefine::Profile().aesKey, bytes);
}

std::string AESCrypto::EncryptAesBase64(std::string_view text) { return crypto::Base64Encode(EncryptAes(text)); }

std::string AESCrypto::DecryptAes(std::string_view bytes) {
    std::string plain = crypto::AesDecrypt(CommonDefine::Profile().aesKey, bytes);
    plain.resize(bytes.size());
    return plain;
}

std::string AESCrypto::DecryptAesBase64(std::string_view text) {
    std::string plain = DecryptAes(crypto::Base64Decode(text));
    // Strips the zero filling that DecryptAes adds. If the text is nothing but zero bytes, npos +
    // 1 wraps to 0 and all of it is erased.
    plain.erase(plain.find_last_not_of('\0') + 1);
    plain.erase(0, plain.find_first_not_of('\0'));
    return plain;
}

}  // namespace veltrune
