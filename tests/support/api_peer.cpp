#include "support/api_peer.h"

#include "engine/crypto/crypto.h"
#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "net/reply_envelope.h"
#include "shared/call_id.h"

namespace veltrune {

ApiPeer::Reply ApiPeer::Call(const std::string& path, Json param, const std::optional<std::string>& callId) const {
    param["uuid"] = _uuid;
    param["os_type"] = CommonDefine::kOSType;
    if (callId) param[kCallIdKey] = *callId;
    const https::Response response = https::Send(
        {.url = CommonDefine::GetServerUrl(path), .form = "data=" + DumpJson(RSACrypto().Encrypt(DumpJson(param)))});
    const std::optional<ReplyEnvelope> envelope = ReplyEnvelope::Read(response.body);
    if (!envelope) return {};
    Reply reply{.code = envelope->code, .text = crypto::Base64Decode(envelope->payload)};
    reply.payload = ParseJson(reply.text).value_or(nullptr);
    return reply;
}

}  // namespace veltrune
