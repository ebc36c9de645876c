#include "engine/base/json.h"

#include <iterator>
#include <map>
#include <vector>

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

/// Deeper values are refused: copying or writing one recurses once a level, and the text may come from anyone.
constexpr size_t kMaxDepth = 64;
/// Objects with more members than this look names up in a sorted index rather than one by one. Not a hash table: the
/// names come from anyone, and names chosen to collide would make it as slow as the search it replaces.
constexpr size_t kMembersSearched = 8;

/// Builds the value as the library's own reader does, but in this file, for the reason given above, in time that never
/// grows with the square of the text, however many members an object has.
class Builder {
public:
    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(size_t) { return Open(Json::object()); }
    bool key(Json::string_t& name) {
        // A repeated name keeps its first place and takes the last value, as with the library's own reader.
        Json::object_t& members = _open.back()->get_ref<Json::object_t&>();
        auto& names = _names[_open.size() - 1];
        if (names.empty() && members.size() == kMembersSearched) {
            for (size_t place = 0; place < members.size(); ++place) names.emplace(members.begin()[place].first, place);
        }
        if (const std::optional<size_t> place = Find(members, names, name)) {
            _slot = &members.begin()[*place].second;
            return true;
        }
        if (!names.empty()) names.emplace(name, members.size());
        _slot = &members.emplace_back(std::move(name), nullptr).second;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    Json Take() { return std::move(_root); }

private:
    bool Open(Json&& value) {
        if (_open.size() >= kMaxDepth) return false;
        _open.push_back(Place(std::move(value)));
        if (_names.size() < _open.size()) _names.resize(_open.size());
        return true;
    }
    bool Close() {
        _names[_open.size() - 1].clear();
        _open.pop_back();
        return true;
    }

    /// The place of the member of that name among those read so far.
    static std::optional<size_t> Find(const Json::object_t& members,
                                      const std::map<std::string, size_t, std::less<>>& names,
                                      const std::string& name) {
        if (!names.empty()) {
            const auto found = names.find(name);
            return found == names.end() ? std::nullopt : std::optional(found->second);
        }
        for (size_t place = 0; place < members.size(); ++place) {
            if (members.begin()[place].first == name) return place;
        }
        return std::nullopt;
    }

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
    /// For each open object past its first few members, where each name is.
    std::vector<std::map<std::string, size_t, std::less<>>> _names;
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
