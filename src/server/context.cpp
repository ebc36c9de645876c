#include "server/context.h"

#include <ctime>

#include "engine/crypto/crypto.h"
#include "engine/transport/https.h"
#include "server/api.h"

namespace veltrune::server {
namespace {

/// Refuses text that is malformed, nested too deeply or not an object, in time that never grows with the square of
/// its length.
Json ParseObject(std::string_view text) {
    std::optional<Json> value = ParseJson(text);
    Require(value && value->is_object(), "not a JSON object of reasonable depth");
    return std::move(*value);
}

}  // namespace

Context::Context(const std::filesystem::path& databaseFile, std::filesystem::path contentFolder,
                 crypto::RsaKey signingKey)
    : db(databaseFile),
      content(std::move(contentFolder)),
      _key(std::move(signingKey)),
      _startDate(std::time(nullptr)) {}

int64_t Context::Now() const { return std::time(nullptr) + _clockOffset; }

void Context::SetNow(int64_t unixTime) { _clockOffset = unixTime - std::time(nullptr); }

int64_t Context::SteadyNow() const {
    const auto run = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - _start);
    return _startDate + run.count() + _steadyOffset;
}

void Context::Advance(int64_t seconds) {
    _clockOffset += seconds;
    _steadyOffset += seconds;
}

Json Context::Sign(std::string_view text) const {
    return {{"r", crypto::Base64Encode(text)}, {"h", crypto::Base64Encode(_key.Sign(text))}};
}

Json Context::OpenEnvelope(std::string_view envelope) const {
    const Json members = ParseObject(envelope);
    const std::string payload = [&] {
        try {
            return crypto::Base64Decode(TextAt(members, "data"));
        } catch (const crypto::Error& error) {
            throw Refusal(error.what());
        }
    }();
    Require(IsDigestOf(payload, https::Unescape(TextAt(members, "h"))), "the digest does not match");
    return ParseObject(payload);
}

bool Context::IsDigestOf(std::string_view payload, std::string_view encryptedDigest) const {
    try {
        return _key.Decrypt(crypto::Base64Decode(encryptedDigest)) == crypto::Hex(crypto::Md5(payload));
    } catch (const crypto::Error&) {
        return false;  // bad padding must look the same as a wrong digest
    }
}

}  // namespace veltrune::server
