/*
 * Sends an encrypted form through the engine's HTTPS layer and decodes the envelope that comes
 * back. Post builds on Call and passes on a payload only when the code is success and the
 * signature holds.
 */
#include "support/api_peer.h"

#include "engine/crypto/crypto.h"
#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "net/reply_envelope.h"
#include "net/user_agent.h"
#include "shared/call_id.h"

namespace veltrune {

ApiPeer::Reply ApiPeer::Call(const std::string& path, Json param, const std::optional<std::string>& callId) const {
    param["uuid"] = _uuid;
    param["os_type"] = CommonDefine::kOSType;
    if (callId) param[kCallIdKey] = *callId;
    RSACrypto rsa;
    const https::Response response = https::Send({.url = CommonDefine::GetServerUrl(path),
                                                  .userAgent = _userAgent.value_or(UserAgent::MakeUserAgent()),
                                                  .form = "data=" + DumpJson(rsa.Encrypt(DumpJson(param)))});
    const std::optional<ReplyEnvelope> envelope = ReplyEnvelope::Read(response.body);
    // An unreadable envelope gives the default reply: kError, empty text and no signature.
    if (!envelope) return {};
    Reply reply{.code = envelope->code, .text = crypto::Base64Decode(envelope->payload)};
    reply.payload = ParseJson(reply.text).value_or(nullptr);
    // The signature is checked against the payload as it was sent, still in Base64, not against
    // the decoded text.
    reply.signedByServer = rsa.Verify(envelope->payload, envelope->signature);
    return reply;
}

Json ApiPeer::Post(const std::string& path, Json param) const {
    Reply reply = Call(path, std::move(param));
    if (reply.code != ServerReturnCode::kSuccess || !reply.signedByServer) return nullptr;
    return std::move(reply.payload);
}

}  // namespace veltrune
