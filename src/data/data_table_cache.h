#pragma once

#include <optional>
#include <string>

#include "engine/base/json.h"

namespace veltrune {

/// The device's copies of master tables: each table's signed entry, encrypted, and a list of their update times.
class DataTableCache {
public:
    static constexpr char kDirectory[] = "/DataTable";
    static constexpr char kUpdateTimeListFilePath[] = "/DataTable/UpdateTimeList.dat";

    /// Data name to update time. Empty when the file is missing or damaged.
    static Json GetUpdateTimeList();
    static void SaveUpdateTimeList(const Json& data);

    static bool IsExists(const std::string& tableName);
    /// Nothing when the file is missing or damaged.
    static std::optional<Json> GetCacheData(const std::string& tableName);
    static void SaveCacheData(const std::string& tableName, const Json& data);
    static void DeleteCacheData(const std::string& tableName);

    static std::string GetSaveDirectoryPath();
};

}  // namespace veltrune
