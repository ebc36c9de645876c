#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/php_define.h"

namespace veltrune {

/// The envelope of an API reply: `{"r": Base64 of the payload, "h": its signature, "c": the return code}`.
struct ReplyEnvelope {
    ServerReturnCode code = ServerReturnCode::kSuccess;
    std::string payload;
    std::string signature;

    /// Nothing unless the body is such an object. Throws FormatError for a code that does not fit an int.
    static std::optional<ReplyEnvelope> Read(std::string_view body);
};

}  // namespace veltrune
