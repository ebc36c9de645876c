#pragma once

#include <concepts>
#include <optional>

#include "engine/base/json.h"

namespace veltrune {

/// A live battle object that can write its state into a record.
template <class Snapshot_T>
class BattleSnapshotInterface {
public:
    virtual void MakeToSnapshot(Snapshot_T& snapshot) const = 0;

protected:
    ~BattleSnapshotInterface() = default;
};

namespace records {

template <class T>
void Write(Json& json, const char* key, const T& field) {
    json[key] = field;
}
template <class T>
void Write(Json& json, const char* key, const std::optional<T>& field) {
    if (field) json[key] = *field;
}

/// An absent key leaves the field at its default, so a record may gain fields and still read older files.
template <class T>
void Read(const Json& json, const char* key, T& field) {
    if (HasMember(json, key)) Member(json, key).get_to(field);
}
template <class T>
void Read(const Json& json, const char* key, std::optional<T>& field) {
    if (HasMember(json, key)) field = Member(json, key).get<T>();
}

}  // namespace records
}  // namespace veltrune

#define VELTRUNE_RECORD_WRITE(field) ::veltrune::records::Write(json, #field, record.field);
#define VELTRUNE_RECORD_READ(field) ::veltrune::records::Read(json, #field, record.field);

/// Inside a class, makes it convert to and from a JSON object whose keys are the names of the listed fields.
/// Reading throws when a value has the wrong type. The functions are templates only to be compiled where they are used.
#define VELTRUNE_RECORD(Type, ...)                                                       \
    template <std::same_as<::veltrune::Json> Json_T>                                     \
    friend void to_json(Json_T& json, const Type& record) {                              \
        json = Json_T::object();                                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VELTRUNE_RECORD_WRITE, __VA_ARGS__))    \
    }                                                                                    \
    template <std::same_as<::veltrune::Json> Json_T>                                     \
    friend void from_json(const Json_T& json, Type& record) {                            \
        if (!json.is_object()) throw ::veltrune::FormatError(#Type " is not an object"); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VELTRUNE_RECORD_READ, __VA_ARGS__))     \
    }                                                                                    \
    static_assert(true)
