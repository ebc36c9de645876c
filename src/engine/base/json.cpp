#include "engine/base/json.h"

#include <iterator>

namespace veltrune {
namespace {

/// A plain pointer into the text, of a type that is this file's own. The parser made for it is then this file's
/// too, compiled as the engine is, where a parser for a common input type may be linked in from any file that
/// happens to use one, at that file's optimisation: the start-up tables are large enough for it to matter.
class Cursor {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Cursor() = default;
    explicit Cursor(const char* at) : _at(at) {}

    reference operator*() const { return *_at; }
    Cursor& operator++() {
        ++_at;
        return *this;
    }
    Cursor operator++(int) { return Cursor(_at++); }
    bool operator==(const Cursor&) const = default;

private:
    const char* _at = nullptr;
};

/// Builds the value as the library's own reader does, but in this file, for the reason given above.
class Builder {
public:
    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(size_t) {
        _open.push_back(Place(Json::object()));
        return true;
    }
    bool key(Json::string_t& name) {
        // A repeated name keeps its first place and takes the last value, as with the library's own reader.
        Json::object_t& members = _open.back()->get_ref<Json::object_t&>();
        for (auto& [existing, value] : members) {
            if (existing.size() == name.size() && existing == name) {
                _slot = &value;
                return true;
            }
        }
        _slot = &members.emplace_back(std::move(name), nullptr).second;
        return true;
    }
    bool end_object() {
        _open.pop_back();
        return true;
    }
    bool start_array(size_t) {
        _open.push_back(Place(Json::array()));
        return true;
    }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    Json Take() { return std::move(_root); }

private:
    template <class Value>
    bool Put(Value&& value) {
        Place(Json(std::forward<Value>(value)));
        return true;
    }

    /// Where a new value goes: the top level, the end of the open array, or the member just named.
    Json* Place(Json&& value) {
        if (_open.empty()) return &(_root = std::move(value));
        if (_open.back()->is_array()) return &_open.back()->get_ref<Json::array_t&>().emplace_back(std::move(value));
        return &(*_slot = std::move(value));
    }

    Json _root;
    std::vector<Json*> _open;
    Json* _slot = nullptr;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
    Builder builder;
    if (!Json::sax_parse(Cursor(text.data()), Cursor(text.data() + text.size()), &builder)) return std::nullopt;
    return builder.Take();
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
