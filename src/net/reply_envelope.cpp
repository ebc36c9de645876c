/*
 * Takes the three members of a reply body apart and checks their types, leaving the signature for
 * the caller to verify.
 */
#include "net/reply_envelope.h"

#include "engine/base/json.h"

namespace veltrune {

std::optional<ReplyEnvelope> ReplyEnvelope::Read(std::string_view body) {
    // Not Json::parse: its complaint would quote the reply into the log.
    const Json envelope = ParseJson(body).value_or(Json());
    const Json& r = Member(envelope, "r");
    const Json& h = Member(envelope, "h");
    const Json& c = Member(envelope, "c");
    // A missing member, a code of 1.5 or a quoted code each make the whole body count as no
    // envelope.
    if (!r.is_string() || !h.is_string() || !c.is_number_integer()) return std::nullopt;
    return ReplyEnvelope{.code = static_cast<ServerReturnCode>(Parse<int>(TextOf(c))),
                         .payload = r.get<std::string>(),
                         .signature = h.get<std::string>()};
}

}  // namespace veltrune
