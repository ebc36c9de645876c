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

/// Periods of one length, back to back from a first start, that a file's "renewal" gives to its rows marked
/// "renewed": each row takes the dates of the period that holds the present, and a numbered row ("number", such as
/// a season's) counts the periods passed on from its own number.
struct Renewal {
    int64_t start = 0;
    int64_t length = 0;
    /// Every period ends by this.
    int64_t until = 0;
    std::string number;

    /// From 0, the first; the first before it begins and the last after `until`.
    int64_t PeriodAt(int64_t now) const;
    int64_t StartOf(int64_t period) const { return start + period * length; }
};

/// The rows of one master table, in the order in which they were written.
class MasterTable {
public:
    /// Appends the rows of a file. Its defaults and presets carry on to later files, and its renewal to the whole
    /// table.
    void Append(const Json& document);

    const std::optional<Renewal>& Renews() const { return _renewal; }
    /// A copy whose renewed rows stand in that period.
    MasterTable InPeriod(int64_t period) const;

    const std::vector<Row>& Rows() const { return _rows; }
    /// The first row with that number in the column, or null.
    const Row* Find(const std::string& column, int64_t value) const;
    /// As Find, but refuses the request when there is none.
    const Row& Get(const std::string& column, int64_t value) const;

private:
    std::vector<Row> _rows;
    std::vector<bool> _isRenewed;
    std::optional<Renewal> _renewal;
    Json _defaults = Json::object();
    Json _presets = Json::object();
    /// Made as they are first needed, on whichever thread: a new player's starting rows are made outside the lock.
    mutable std::map<std::string, std::unordered_map<int64_t, size_t>> _indexes;
    std::shared_ptr<std::mutex> _indexLock = std::make_shared<std::mutex>();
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

    /// Both refuse the request when there is no such table. `now` chooses the period of a table that renews its
    /// rows. What they return lasts as long as the server, even past `Replace`: a new player's starting rows are made
    /// from them outside the lock.
    const MasterTable& Table(const std::string& name, int64_t now) { return Version(name, now)->table; }
    const Published& Publish(const std::string& name, int64_t now);
    /// What `Publish` gives, when it has been made; else null, at once. Refuses an unknown table as it does.
    const Published* Ready(const std::string& name, int64_t now);
    /// Every table of the content, the largest first.
    std::vector<std::string> NamesBySize() const;

    /// For tests: serves `document`, which has the form of a master file, in the table's place.
    void Replace(const std::string& name, const Json& document);

private:
    /// The rows as they stand in one period.
    struct Period {
        MasterTable table;
        std::optional<Published> published;
    };
    struct Loaded {
        /// The rows as written, for a table that renews them; otherwise its one period holds them.
        MasterTable source;
        std::map<int64_t, std::unique_ptr<Period>> periods;
    };

    /// Read outside the lock: two threads may read the same table, and the first to finish keeps it.
    std::shared_ptr<Loaded> Load(const std::string& name);
    /// A period, once made, stays as long as its table, which the pointer keeps even when `Replace` drops it.
    std::shared_ptr<Period> Version(const std::string& name, int64_t now);
    static std::shared_ptr<Loaded> Keep(MasterTable table);

    Context& _server;
    std::map<std::string, std::vector<std::filesystem::path>> _files;
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<Loaded>> _tables;
    /// The tables that `Replace` put others in the place of, which a call may still be reading.
    std::vector<std::shared_ptr<Loaded>> _replaced;
};

}  // namespace veltrune::server
