#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/date_time.h"
#include "engine/base/json.h"

namespace veltrune::server {

/// A master row or one of a player's rows. Every value is a text, as on the wire. An unknown column throws.
class Row {
public:
    /// Turns numbers and flags into texts, and arrays into ":"-separated lists.
    explicit Row(const Json& columns);

    /// A copy in which some of the columns have other values.
    Row With(const Json& changes) const;

    const std::string& Text(const std::string& column) const;
    int64_t Int(const std::string& column) const;
    bool Flag(const std::string& column) const { return Int(column) != 0; }
    /// A date column in Unix seconds.
    int64_t Time(const std::string& column) const;
    /// A ":"-separated list; empty for an empty text.
    std::vector<int64_t> Ids(const std::string& column) const;
    /// Whether `now` lies in the row's date window.
    bool IsOpen(int64_t now, const std::string& start = "start_date", const std::string& end = "end_date") const;

    const Json& Columns() const { return _columns; }

private:
    Json _columns = Json::object();
};

/// The date that stands for "never", and for a window without an end.
inline constexpr char kNoDate[] = "1970-01-01 09:00:00";

/// The value of a date column.
inline std::string DateText(int64_t unixTime) { return DateTime::FromUnixTime(unixTime).ToString(); }

/// Whether a player's row, dated by its "update_date", was last changed before the present period of a renewed master
/// row began: a renewed row runs in periods under the same key, and each begins afresh. A row without a date is of no
/// known period, and is kept.
bool IsOfEarlierPeriod(const Row& record, const Row& period);

/// Numbers the days as logins, bonuses and daily quests count them: from 05:00 to 05:00.
int64_t GameDay(int64_t unixTime);

/// Rows in the form that the client's tables merge.
Json PayloadOf(const std::vector<Row>& rows);

}  // namespace veltrune::server
