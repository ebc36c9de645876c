#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/text.h"

namespace veltrune {

/// Objects keep the order of their members, which is part of several rules.
using Json = nlohmann::ordered_json;

/// Nothing for malformed text.
std::optional<Json> ParseJson(std::string_view text);

/// Compact text. Never throws: invalid UTF-8 is replaced.
std::string DumpJson(const Json& value);

/// The text form of a value: a string without its quotes, "" for null, anything else as it is written.
std::string TextOf(const Json& value);

/// The member of that name, or null when there is none or `object` is not an object.
const Json& Member(const Json& object, std::string_view key);

/// Whether the member exists and is not null.
inline bool HasMember(const Json& object, std::string_view key) { return !Member(object, key).is_null(); }

inline std::string TextAt(const Json& object, std::string_view key) { return TextOf(Member(object, key)); }

/// A number that may travel as a number or as text. Throws FormatError when it is absent or is neither.
template <class T = int>
T NumberAt(const Json& object, std::string_view key) {
    return Parse<T>(TextAt(object, key));
}

template <class T = int>
T NumberAt(const Json& object, std::string_view key, T fallback) {
    return TryParse<T>(TextAt(object, key)).value_or(fallback);
}

}  // namespace veltrune
