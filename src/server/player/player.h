#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/api.h"
#include "server/master_data.h"
#include "server/row.h"
#include "shared/php_define.h"

namespace veltrune::server {

/// A kind of row that every player has. Declaring one is all that it takes to store it; a column added later reads as
/// its default in old rows.
struct PlayerTable {
    /// `keys` names no, one or two of the columns. Every row also gets "own_id".
    PlayerTable(std::string tableName, std::vector<std::string> keys, const Json& columns);

    std::string name;
    std::vector<std::string> keyColumns;
    Row defaults;
};

/// The values of a row's key columns; `{}` for the only row of a table without any.
struct RowKey {
    RowKey(int64_t key1 = 0, int64_t key2 = 0) : first(key1), second(key2) {}

    int64_t first;
    int64_t second;
};

/// One player's rows, as a request sees them. Changes go straight into the request's transaction.
class Player {
public:
    /// The request's sender.
    explicit Player(Call& request) : Player(request, request.ownId) {}
    Player(Call& request, int64_t id) : call(request), ownId(static_cast<uint32_t>(id)) {}

    std::optional<Row> Find(const PlayerTable& table, RowKey key = {}) const;
    bool Has(const PlayerTable& table, RowKey key = {}) const { return Find(table, key).has_value(); }
    /// The stored row, or else the defaults under that key.
    Row Get(const PlayerTable& table, RowKey key = {}) const;
    /// In key order.
    std::vector<Row> Rows(const PlayerTable& table) const;

    /// Changes some columns of a row, which is made if it is missing, and gives the result.
    Row Set(const PlayerTable& table, RowKey key, const Json& changes = Json::object());
    Row Add(const PlayerTable& table, RowKey key, const std::string& column, int64_t amount);
    /// Makes a row under the next unused first key, counting from 1.
    Row Append(const PlayerTable& table, const Json& columns);
    void Erase(const PlayerTable& table, RowKey key = {});

    /// The whole table, or one row of it, for a reply.
    Json Payload(const PlayerTable& table) const;
    Json Payload(const PlayerTable& table, RowKey key) const;

    /// Rows by table name and keys.
    using Staged = std::map<std::tuple<std::string, int64_t, int64_t>, Row>;

    /// From here on, keeps the rows in memory and reads only those kept, starting from `rows`, which may have been
    /// made for another id: for a player who has no rows yet, whose starting rows are then stored by a few statements
    /// in `WriteStaged`, not by two for each change.
    void Stage(const Staged& rows = {});
    void WriteStaged();
    /// The rows kept, and no longer kept.
    Staged TakeStaged();

    /// `currency` is kGameMoney, kCardPoint or kRealPoint. Gains go through `RewardGrant`.
    int64_t Balance(RewardCategory currency) const;
    /// Refuses the request when the balance is short. Gives what is left.
    int64_t Spend(RewardCategory currency, int64_t amount);

    const MasterTable& Master(const std::string& name) const {
        return call.server.Service<MasterData>().Table(name, call.now);
    }
    /// The request's time, for a date column.
    std::string Now() const { return DateText(call.now); }

    Call& call;
    const uint32_t ownId;

private:
    Row BlankRow(const PlayerTable& table, RowKey key) const;

    /// While staged: copies of this object share the rows.
    std::shared_ptr<Staged> _staged;
};

/// The column of `kUserData` that holds a currency.
const char* CurrencyColumn(RewardCategory currency);

}  // namespace veltrune::server
