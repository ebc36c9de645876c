/*
 * Keeps the map from data names to table getters, and checks and walks payloads for the table
 * templates. Registration stores a getter without calling it; a lookup calls it to reach the
 * table.
 */
#include "data/data_table.h"

#include <fmt/ranges.h>

#include <map>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace veltrune {
namespace {

// Built on first use, so registrations that run during static initialisation find it ready. Its
// keys are views: the registered names must outlive it.
auto& RegisteredTables() {
    static std::map<std::string_view, TableRegistry::Getter> tables;
    return tables;
}

}  // namespace

bool BaseData::IsEmptyPayload(const Json& data) {
    if (!data.is_object()) throw FormatError("a table's payload must be an object");
    return data.contains("data_empty");
}

void BaseData::ForEachRow(const Json& data, const std::function<void(const Json&)>& visit) {
    if (IsEmptyPayload(data)) return;
    for (const auto& [name, row] : data.items()) {
        if (name != "update_time") visit(row);
    }
}

uint64_t BaseData::ReadKey(const Json& row, const char* column, uint64_t max) {
    const auto key = Parse<uint64_t>(row.at(column).get_ref<const std::string&>());
    // Checked before the caller narrows the key: with a 32-bit limit, 4294967296 would otherwise
    // become 0 and overwrite another row.
    if (key > max) throw FormatError(fmt::format("{} is out of range: {}", column, key));
    return key;
}

void BaseData::LogMiss(std::initializer_list<uint64_t> keys) const {
    Log::Error("{}【{}】 is not found....", GetDataName(), fmt::join(keys, " - "));
}

void TableRegistry::Add(std::string_view dataName, Getter getter) { RegisteredTables()[dataName] = getter; }

BaseData* TableRegistry::Find(std::string_view dataName) {
    const auto found = RegisteredTables().find(dataName);
    return found == RegisteredTables().end() ? nullptr : &found->second();
}

}  // namespace veltrune
