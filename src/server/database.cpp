#include "server/database.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/log_text.h"

namespace veltrune::server {
namespace {

std::vector<const char*>& Schemas() {
    static std::vector<const char*> schemas;
    return schemas;
}

int Bind(sqlite3_stmt* statement, int index, const Json& value) {
    if (value.is_null()) return sqlite3_bind_null(statement, index);
    if (value.is_boolean()) return sqlite3_bind_int(statement, index, value.get<bool>());
    if (value.is_number_integer()) return sqlite3_bind_int64(statement, index, value.get<int64_t>());
    if (value.is_number()) return sqlite3_bind_double(statement, index, value.get<double>());
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Json ReadColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: return nullptr;
        case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        default:
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
}

Json ReadRow(sqlite3_stmt* statement) {
    Json row = Json::object();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        row[sqlite3_column_name(statement, column)] = ReadColumn(statement, column);
    }
    return row;
}

/// What SQLite found wrong in the file itself.
class Damage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

DamagedDatabase::DamagedDatabase(const std::string& file, const std::string& finding)
    : DamagedFile(file, fmt::format("cannot open {}: it is damaged ({})", file, finding), {"-wal", "-shm"}) {}

Schema::Schema(const char* sql) { Schemas().push_back(sql); }

Database::Transaction::Transaction(Database& db) : _db(db) { _db.Run("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    _db._afterCommit.clear();
    if (!sqlite3_get_autocommit(_db._handle)) sqlite3_exec(_db._handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::Commit() {
    _db.Run("COMMIT");
    // The changes are stored: a failed work is logged and the rest still done, and the call is not said to fail.
    for (const std::function<void()>& work : std::exchange(_db._afterCommit, {})) {
        try {
            work();
        } catch (const std::exception& error) {
            Log::Error("Work after a stored change failed: {}", Plain(error.what()));
        }
    }
}

Database::Database(const std::string& path, Use use) {
    try {
        if (use == Use::kLookUp) {
            Check(sqlite3_open_v2(path.c_str(), &_handle, SQLITE_OPEN_READWRITE, nullptr));
            return;
        }
        Check(sqlite3_open(path.c_str(), &_handle));
        // A file that may not be written is opened for reading only, and would fail at its first lock as if the disk
        // were broken.
        if (sqlite3_db_readonly(_handle, "main") == 1) {
            throw std::system_error(access(path.c_str(), W_OK) == 0 ? EACCES : errno, std::generic_category());
        }
        // With the write-ahead log a commit outlives a killed process without a wait for the disk.
        // The exclusive lock turns a second server on the same folder away.
        Script("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
        RefuseDamage();
        Script("BEGIN EXCLUSIVE");
        for (const char* schema : Schemas()) Script(schema);
        Script("COMMIT");
    } catch (const Damage& damage) {
        Close();
        throw DamagedDatabase(path, damage.what());
    } catch (const std::system_error& error) {
        Close();
        // Keeps the cause, by which the player is told what to do.
        throw std::system_error(error.code(), fmt::format("cannot open {}", path));
    } catch (const std::exception& error) {
        Close();
        throw std::runtime_error(fmt::format("cannot open {}: {}", path, error.what()));
    }
}

void Database::RefuseDamage() {
    // A page damaged in the middle would otherwise fail only the calls that happen to touch it, long after the start.
    std::vector<Json> problems;
    try {
        problems = Query("PRAGMA quick_check", {});
    } catch (const std::system_error&) {
        throw;  // the disk or the folder is at fault, not the file
    } catch (const std::exception& error) {
        problems = {Json::array({error.what()})};
    }
    const std::string first = problems.empty() ? "no answer" : TextOf(problems.front().front());
    if (first != "ok") throw Damage(fmt::format("{}{}", first, problems.size() > 1 ? ", and more" : ""));
}

Database::~Database() { Close(); }

void Database::Close() {
    // A statement left unfinalized keeps the connection, and with it the file's exclusive lock, open: a start that
    // failed half-way would then find its own folder taken when it tries again.
    for (const auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    _statements.clear();
    sqlite3_close(_handle);
    _handle = nullptr;
}

std::vector<Json> Database::Query(const std::string& sql, const std::vector<Json>& values) {
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> statement(Prepare(sql), sqlite3_reset);
    if (sqlite3_bind_parameter_count(statement.get()) != std::ssize(values)) {
        throw std::logic_error("wrong number of values for: " + sql);
    }
    for (int index = 0; const Json& value : values) Check(Bind(statement.get(), ++index, value));

    std::vector<Json> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(ReadRow(statement.get()));
    Check(result);
    return rows;
}

void Database::Script(const std::string& sql) { Check(sqlite3_exec(_handle, sql.c_str(), nullptr, nullptr, nullptr)); }

void Database::AfterCommit(std::function<void()> work) {
    if (sqlite3_get_autocommit(_handle)) return work();
    _afterCommit.push_back(std::move(work));
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(_handle); }

int64_t Database::TotalChanges() const { return sqlite3_total_changes64(_handle); }

int Database::Changes() const { return sqlite3_changes(_handle); }

void Database::Check(int result) const {
    if (result == SQLITE_OK || result == SQLITE_DONE) return;
    // A disk that is full or will not be written is no fault of the data: it is thrown as the system's error, with
    // the system's own code where SQLite kept it.
    const int error = sqlite3_system_errno(_handle);
    switch (result & 0xff) {
        case SQLITE_FULL:
            throw std::system_error(error ? error : ENOSPC, std::generic_category(), sqlite3_errmsg(_handle));
        case SQLITE_READONLY:
        case SQLITE_PERM:
            throw std::system_error(error ? error : EROFS, std::generic_category(), sqlite3_errmsg(_handle));
        case SQLITE_BUSY:
            // Another process holds the file: a second server on the same folder.
            throw std::system_error(std::make_error_code(std::errc::device_or_resource_busy), sqlite3_errmsg(_handle));
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            if (error) throw std::system_error(error, std::generic_category(), sqlite3_errmsg(_handle));
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: throw Damage(sqlite3_errmsg(_handle));
        default: break;
    }
    throw std::runtime_error(sqlite3_errmsg(_handle));
}

sqlite3_stmt* Database::Prepare(const std::string& sql) {
    sqlite3_stmt*& statement = _statements[sql];
    if (!statement) Check(sqlite3_prepare_v2(_handle, sql.c_str(), -1, &statement, nullptr));
    return statement;
}

}  // namespace veltrune::server
