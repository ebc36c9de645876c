#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/json.h"
#include "server/damaged_file.h"

struct sqlite3;
struct sqlite3_stmt;

namespace veltrune::server {

/// The database file holds what SQLite cannot read: it was cut short or written over, or is no database at all.
/// Its log and shared memory go aside with it.
class DamagedDatabase : public DamagedFile {
public:
    DamagedDatabase(const std::string& file, const std::string& finding);
};

/// The server's SQLite file. Values are always bound to "?" marks, never written into the SQL.
/// A value is anything that makes a JSON scalar; a row is a JSON object by column name. Failures throw.
class Database {
public:
    /// Undoes everything done during its life, unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        /// Stores the changes, and then does the work that waited for them (`AfterCommit`).
        void Commit();

    private:
        Database& _db;
    };

    enum class Use {
        /// Opens or makes the file, with every registered `Schema`, and keeps any other server out of it.
        kServe,
        /// Opens the file of a server that does not run, to look something up: it leaves no file behind, makes no
        /// schema, and only folds in a log left by a server that was stopped short, as that server would at its start.
        kLookUp,
    };

    explicit Database(const std::string& path, Use use = Use::kServe);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Returns the number of rows changed.
    int Run(const std::string& sql, const auto&... values) {
        Rows(sql, values...);
        return Changes();
    }

    std::vector<Json> Rows(const std::string& sql, const auto&... values) { return Query(sql, {Json(values)...}); }

    std::optional<Json> Row(const std::string& sql, const auto&... values) {
        std::vector<Json> rows = Rows(sql, values...);
        if (rows.empty()) return std::nullopt;
        return std::optional<Json>(std::in_place, std::move(rows.front()));
    }

    /// The first column of the first row; nothing when there is no row, or it is NULL.
    template <class T = int64_t>
    std::optional<T> Value(const std::string& sql, const auto&... values) {
        const std::optional<Json> row = Row(sql, values...);
        if (!row || row->front().is_null()) return std::nullopt;
        return row->front().template get<T>();
    }

    /// Work on state kept beside the file, such as a count of attempts, that must happen only once the changes of the
    /// open transaction are stored: undone with them, for a refusal or a full disk, it is never done. At once when no
    /// transaction is open. Only for work under the server's lock, which the queue of works and the check for an open
    /// transaction share with every other call.
    void AfterCommit(std::function<void()> work);

    /// For statements whose number of values is only known at run time.
    std::vector<Json> Query(const std::string& sql, const std::vector<Json>& values);
    /// Several statements, without values.
    void Script(const std::string& sql);
    int64_t LastInsertId() const;
    /// Rows changed since the file was opened: compare two readings to learn whether something changed between them.
    int64_t TotalChanges() const;

private:
    /// Throws when the file's pages do not hold together.
    void RefuseDamage();
    /// Finalizes the kept statements and closes the file, letting go of its lock.
    void Close();
    int Changes() const;
    void Check(int result) const;
    sqlite3_stmt* Prepare(const std::string& sql);

    sqlite3* _handle = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
    std::vector<std::function<void()>> _afterCommit;
};

/// Registers tables, at namespace scope: `const Schema kSchema{"CREATE TABLE IF NOT EXISTS ..."};`
struct Schema {
    explicit Schema(const char* sql);
};

}  // namespace veltrune::server
