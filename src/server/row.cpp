#include "server/row.h"

#include <stdexcept>

#include "engine/base/text.h"

namespace veltrune::server {

namespace {

std::string WireText(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (!value.is_array()) return TextOf(value);

    std::vector<std::string> pieces;
    for (const Json& element : value) pieces.push_back(WireText(element));
    return Join(pieces, ":");
}

}  // namespace

Row::Row(const Json& columns) {
    for (const auto& [column, value] : columns.items()) _columns[column] = WireText(value);
}

Row Row::With(const Json& changes) const {
    Row row = *this;
    for (const auto& [column, value] : changes.items()) row._columns.at(column) = WireText(value);
    return row;
}

const std::string& Row::Text(const std::string& column) const {
    return _columns.at(column).get_ref<const std::string&>();
}

int64_t Row::Int(const std::string& column) const { return Parse<int64_t>(Text(column)); }

int64_t Row::Time(const std::string& column) const { return DateTime::Parse(Text(column)).ToUnixTime(); }

std::vector<int64_t> Row::Ids(const std::string& column) const {
    std::vector<int64_t> ids;
    if (Text(column).empty()) return ids;
    for (const std::string& id : Split(Text(column), ':')) ids.push_back(Parse<int64_t>(id));
    return ids;
}

bool Row::IsOpen(int64_t now, const std::string& start, const std::string& end) const {
    return Time(start) <= now && (now < Time(end) || Text(end) == kNoDate);
}

bool IsOfEarlierPeriod(const Row& record, const Row& period) {
    return record.Text("update_date") != kNoDate && record.Time("update_date") < period.Time("start_date");
}

int64_t GameDay(int64_t unixTime) {
    constexpr int kTurnHour = 5;
    return (DateTime::FromUnixTime(unixTime).AddHours(-kTurnHour).Date() - DateTime()) / DateTime::kSecondsPerDay;
}

Json PayloadOf(const std::vector<Row>& rows) {
    if (rows.empty()) return {{"data_empty", "1"}};

    Json payload = Json::object();
    for (size_t i = 0; i < rows.size(); ++i) payload[std::to_string(i)] = rows[i].Columns();
    return payload;
}

}  // namespace veltrune::server
