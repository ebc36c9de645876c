#include "engine/base/json.h"

namespace veltrune {

std::optional<Json> ParseJson(std::string_view text) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return std::make_optional<Json>(std::move(value));
}

std::string DumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    return value.is_null() ? "" : DumpJson(value);
}

const Json& Member(const Json& object, std::string_view key) {
    static const Json kNull;
    if (!object.is_object()) return kNull;
    for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
        if (name == key) return value;
    }
    return kNull;
}

}  // namespace veltrune
