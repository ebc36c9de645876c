#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/row.h"

namespace veltrune::server {

class Context;

/// The rows of one master table, in the order in which they were written.
class MasterTable {
public:
    /// Appends the rows of a file. Its defaults and presets carry on to later files.
    void Append(const Json& document);

    const std::vector<Row>& Rows() const { return _rows; }
    /// The first row with that number in the column, or null.
    const Row* Find(const std::string& column, int64_t value) const;
    /// As Find, but refuses the request when there is none.
    const Row& Get(const std::string& column, int64_t value) const;

private:
    std::vector<Row> _rows;
    Json _defaults = Json::object();
    Json _presets = Json::object();
    mutable std::map<std::string, std::unordered_map<int64_t, size_t>> _indexes;
};

/// The master tables of the server's content, each read when it is first needed. A `Context::Service`.
/// `Publish` and `NamesBySize` may run on another thread beside the requests; a table, once read, is never changed,
/// but `Replace` puts another in its place.
class MasterData {
public:
    /// A table as it is sent.
    struct Published {
        /// Changes exactly when the rows do.
        std::string updateTime;
        /// The text of the signed entry.
        std::string entry;
    };

    explicit MasterData(Context& server);

    /// Both refuse the request when there is no such table.
    const MasterTable& Table(const std::string& name) { return Load(name)->table; }
    const Published& Publish(const std::string& name);
    /// Every table of the content, the largest first.
    std::vector<std::string> NamesBySize() const;

    /// For tests: serves `document`, which has the form of a master file, in the table's place.
    void Replace(const std::string& name, const Json& document);

private:
    struct Loaded {
        MasterTable table;
        std::optional<Published> published;
    };

    /// Read outside the lock: two threads may read the same table, and the first to finish keeps it.
    std::shared_ptr<Loaded> Load(const std::string& name);

    Context& _server;
    std::map<std::string, std::vector<std::filesystem::path>> _files;
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<Loaded>> _tables;
};

}  // namespace veltrune::server
