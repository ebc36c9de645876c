/*
 * Keeps the rows of all player tables in one SQLite table, each as JSON under the player's id, the
 * table's name and two integer keys. Reads lay the stored columns over the table's defaults, and
 * writes read the row, merge the changes and store it whole. After Stage the same methods work on
 * a map in memory instead, until WriteStaged stores its rows or TakeStaged hands them over.
 */
#include "server/player/player.h"

#include <limits>

#include "server/player/player_tables.h"

namespace veltrune::server {

namespace {

// Unused keys are stored as 0. The primary key begins with the player, so it cannot serve a search
// by host alone; the partial index does, as "key1" of an invitation is the host's id.
const Schema kSchema{R"(
    CREATE TABLE IF NOT EXISTS player_rows (
        own_id INTEGER NOT NULL, name TEXT NOT NULL, key1 INTEGER NOT NULL, key2 INTEGER NOT NULL, data TEXT NOT NULL,
        PRIMARY KEY (own_id, name, key1, key2)
    ) WITHOUT ROWID;
    -- A host's invitations are forgotten whenever its room changes, in the rows of whoever was invited.
    CREATE INDEX IF NOT EXISTS player_rows_invitation ON player_rows (key1) WHERE name = 'invitation';
)"};

Json Merged(Json columns, const Json& more) {
    columns.update(more);
    return columns;
}

// Stored columns win over defaults. As rows are stored whole, a changed default does not reach a
// row that already has the column.
Row ReadRow(const PlayerTable& table, const std::string& data) {
    return Row(Merged(table.defaults.Columns(), Json::parse(data)));
}

// The two ends of the key range, to search the staged map for the first and last place of a table.
constexpr int64_t kFirstKey = std::numeric_limits<int64_t>::min();
constexpr int64_t kLastKey = std::numeric_limits<int64_t>::max();

/// Rows stored by one statement: SQLite takes some thousands of values in one.
constexpr size_t kRowsAStatement = 100;
/// Values of a stored row: the player, the table's name, two keys and the columns.
constexpr size_t kStoredValues = 5;

// Expects at least one row, since "VALUES" with nothing after it is not valid SQL.
std::string InsertOf(size_t rows) {
    std::string sql = "INSERT OR REPLACE INTO player_rows VALUES ";
    for (size_t row = 0; row < rows; ++row) sql += row == 0 ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)";
    return sql;
}

}  // namespace

PlayerTable::PlayerTable(std::string tableName, std::vector<std::string> keys, const Json& columns)
    : name(std::move(tableName)), keyColumns(std::move(keys)), defaults(Merged({{"own_id", 0}}, columns)) {}

// While staged, a row missing from the map counts as missing, even if the database has one.
std::optional<Row> Player::Find(const PlayerTable& table, RowKey key) const {
    if (_staged) {
        const auto found = _staged->find({table.name, key.first, key.second});
        if (found == _staged->end()) return std::nullopt;
        return found->second;
    }
    const auto data = call.db.Value<std::string>(
        "SELECT data FROM player_rows WHERE own_id = ? AND name = ? AND key1 = ? AND key2 = ?", ownId, table.name,
        key.first, key.second);
    if (!data) return std::nullopt;
    return ReadRow(table, *data);
}

Row Player::Get(const PlayerTable& table, RowKey key) const {
    std::optional<Row> row = Find(table, key);
    return row ? *std::move(row) : BlankRow(table, key);
}

std::vector<Row> Player::Rows(const PlayerTable& table) const {
    std::vector<Row> rows;
    if (_staged) {
        // The map is sorted by name and then keys, so a table is one unbroken run that ends where
        // the name changes. The order matches the query's below.
        for (auto found = _staged->lower_bound({table.name, kFirstKey, kFirstKey});
             found != _staged->end() && std::get<0>(found->first) == table.name; ++found) {
            rows.push_back(found->second);
        }
        return rows;
    }
    for (const Json& stored : call.db.Rows(
             "SELECT data FROM player_rows WHERE own_id = ? AND name = ? ORDER BY key1, key2", ownId, table.name)) {
        rows.push_back(ReadRow(table, TextAt(stored, "data")));
    }
    return rows;
}

Row Player::Set(const PlayerTable& table, RowKey key, const Json& changes) {
    // Reading first is necessary because the whole row is replaced: columns absent from the
    // changes would otherwise be lost. The key alone decides the place, so changing a key column
    // here does not move the row.
    Row row = Get(table, key).With(changes);
    if (_staged) return _staged->insert_or_assign({table.name, key.first, key.second}, row).first->second;
    call.db.Run("INSERT OR REPLACE INTO player_rows VALUES (?, ?, ?, ?, ?)", ownId, table.name, key.first, key.second,
                DumpJson(row.Columns()));
    return row;
}

Row Player::Add(const PlayerTable& table, RowKey key, const std::string& column, int64_t amount) {
    // A missing row counts from its default: adding 2 to a card without a row stores "num" 2.
    return Set(table, key, {{column, Get(table, key).Int(column) + amount}});
}

Row Player::Append(const PlayerTable& table, const Json& columns) {
    if (_staged) {
        // The last of the table's places holds its greatest first key.
        const auto next = _staged->upper_bound({table.name, kLastKey, kLastKey});
        // The test for the map's beginning must come first, as std::prev has nothing to step back
        // to there.
        const bool isFirst = next == _staged->begin() || std::get<0>(std::prev(next)->first) != table.name;
        return Set(table, isFirst ? 1 : std::get<1>(std::prev(next)->first) + 1, columns);
    }
    const auto last =
        call.db.Value("SELECT MAX(key1) FROM player_rows WHERE own_id = ? AND name = ?", ownId, table.name);
    // Keys 1, 2 and 5 give 6: gaps are not filled, but a greatest key that was erased is used
    // again. A table without rows starts at 1.
    return Set(table, last.value_or(0) + 1, columns);
}

void Player::Erase(const PlayerTable& table, RowKey key) {
    if (_staged) {
        _staged->erase({table.name, key.first, key.second});
        return;
    }
    call.db.Run("DELETE FROM player_rows WHERE own_id = ? AND name = ? AND key1 = ? AND key2 = ?", ownId, table.name,
                key.first, key.second);
}

void Player::Stage(const Staged& rows) {
    _staged = std::make_shared<Staged>();
    // Places do not contain the player's id, but the rows do, so each is given this player's.
    for (const auto& [place, row] : rows) _staged->emplace(place, row.With({{"own_id", ownId}}));
}

// Needs a Stage before it, as does WriteStaged. The member is emptied, so this object reads the
// database again, while a copy made during staging still holds the map.
Player::Staged Player::TakeStaged() { return std::move(*std::exchange(_staged, nullptr)); }

void Player::WriteStaged() {
    const std::shared_ptr<Staged> staged = std::exchange(_staged, nullptr);
    std::vector<Json> values;
    // The last call may find nothing left: 250 rows go out as 100, 100 and 50, but 200 rows leave
    // it empty.
    const auto write = [&] {
        if (values.empty()) return;
        call.db.Query(InsertOf(values.size() / kStoredValues), values);
        values.clear();
    };
    for (const auto& [place, row] : *staged) {
        const auto& [name, key1, key2] = place;
        // The order must follow the columns of player_rows, because the INSERT names none.
        values.insert(values.end(), {ownId, name, key1, key2, DumpJson(row.Columns())});
        if (values.size() == kRowsAStatement * kStoredValues) write();
    }
    write();
}

Json Player::Payload(const PlayerTable& table) const {
    // A table without keys yields its one row even before it is stored, from the defaults; a table
    // with keys yields only stored rows, perhaps none.
    return table.keyColumns.empty() ? Payload(table, {}) : PayloadOf(Rows(table));
}

Json Player::Payload(const PlayerTable& table, RowKey key) const { return PayloadOf({Get(table, key)}); }

int64_t Player::Balance(RewardCategory currency) const { return Get(kUserData).Int(CurrencyColumn(currency)); }

int64_t Player::Spend(RewardCategory currency, int64_t amount) {
    const int64_t left = Balance(currency) - amount;
    // A negative amount would raise the balance, so it is refused as well. With 100 held, spending
    // 30 leaves 70 and spending 120 is refused before anything is written.
    Require(amount >= 0 && left >= 0, "the balance is short");
    Set(kUserData, {}, {{CurrencyColumn(currency), left}});
    return left;
}

Row Player::BlankRow(const PlayerTable& table, RowKey key) const {
    Json identity = {{"own_id", ownId}};
    // The order of the key columns decides which key fills which: key {3, 7} of
    // "user_gacha_campaign" becomes campaign 3, gacha 7.
    for (size_t i = 0; i < table.keyColumns.size(); ++i)
        identity[table.keyColumns[i]] = i == 0 ? key.first : key.second;
    return table.defaults.With(identity);
}

// The names must be columns of kUserData, since Balance reads and Spend writes through them.
const char* CurrencyColumn(RewardCategory currency) {
    switch (currency) {
        case RewardCategory::kGameMoney: return "game_money";
        case RewardCategory::kCardPoint: return "card_point";
        case RewardCategory::kRealPoint: return "real_money_point";
        default: throw std::invalid_argument("not a currency");
    }
}

}  // namespace veltrune::server
