/*
 * Reads master tables from JSON when they are first asked for, and keeps a signed reply for each
 * period of a table. `Publish` goes through `Version`, which picks the period, and `Load`, which
 * reads the files; `Ready` only looks at what these have left behind. Reading, building and
 * signing run outside `_mutex`, so two threads may do the same work, and the result stored first
 * is the one both use.
 */
#include "server/master_data.h"

#include <algorithm>
#include <fstream>

#include "engine/crypto/crypto.h"
#include "server/api.h"

namespace veltrune::server {

namespace {

Renewal RenewalOf(const Json& renewal) {
    const Row given(renewal);
    Renewal read{.start = given.Time("start"),
                 .length = given.Int("days") * DateTime::kSecondsPerDay,
                 .until = given.Time("until"),
                 .number = renewal.value("number", "")};
    // `PeriodAt` relies on both checks: a length of 0 would divide by zero, and less than one
    // period of room would make the last period negative.
    if (read.length <= 0 || read.until < read.start + read.length) {
        throw std::invalid_argument("a renewal needs a length and room for one period");
    }
    return read;
}

}  // namespace

int64_t Renewal::PeriodAt(int64_t now) const {
    // Only whole periods count. With 7-day periods and 30 days of room, 30 / 7 - 1 makes 3 the
    // last, so day 29, which divides to 4, stays in 3.
    const int64_t last = (until - start) / length - 1;
    return now < start ? 0 : std::min((now - start) / length, last);
}

// May be called once for each file of a table. Defaults and presets add up, so a file's rows also
// see those of the files before it, and a later renewal replaces an earlier one for the whole
// table.
void MasterTable::Append(const Json& document) {
    _defaults.update(document.value("defaults", Json::object()));
    _presets.update(document.value("presets", Json::object()));
    if (document.contains("renewal")) _renewal = RenewalOf(document.at("renewal"));
    // `Find` fills an index only while it is empty, so one kept from before would miss the new
    // rows.
    _indexes.clear();

    const Row defaults(_defaults);
    for (Json changes : document.value("rows", Json::array())) {
        const std::string preset = TextAt(changes, "preset");
        const bool isRenewed = changes.value("renewed", false);
        changes.erase("preset");
        changes.erase("renewed");
        // The row's own values go over its preset, and the preset over the defaults. A preset that
        // no file has named so far throws.
        _rows.push_back((preset.empty() ? defaults : defaults.With(_presets.at(preset))).With(changes));
        _isRenewed.push_back(isRenewed);
    }
}

// The copy carries no renewal of its own, so its dates are final.
MasterTable MasterTable::InPeriod(int64_t period) const {
    MasterTable table;
    table._rows = _rows;
    if (!_renewal) return table;
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (!_isRenewed[i]) continue;
        Json changes = Json::object();
        // The period ends the second before the next begins, as the day turns.
        const Json& columns = _rows[i].Columns();
        if (columns.contains("start_date")) changes["start_date"] = DateText(_renewal->StartOf(period));
        if (columns.contains("end_date")) changes["end_date"] = DateText(_renewal->StartOf(period + 1) - 1);
        // Counts up from the row's own value: 12 becomes 15 in period 3.
        if (!_renewal->number.empty()) changes[_renewal->number] = _rows[i].Int(_renewal->number) + period;
        table._rows[i] = _rows[i].With(changes);
    }
    return table;
}

// The first lookup by a column indexes it, under a lock because this const method writes to the
// cache. The pointer is into `_rows`, so a later `Append` can invalidate it.
const Row* MasterTable::Find(const std::string& column, int64_t value) const {
    const std::scoped_lock lock(*_indexLock);
    auto& index = _indexes[column];
    if (index.empty()) {
        // Where rows share a value, `try_emplace` keeps the first.
        for (size_t i = 0; i < _rows.size(); ++i) index.try_emplace(_rows[i].Int(column), i);
    }
    const auto found = index.find(value);
    return found == index.end() ? nullptr : &_rows[found->second];
}

const Row& MasterTable::Get(const std::string& column, int64_t value) const {
    const Row* row = Find(column, value);
    if (!row) throw Refusal(fmt::format("no master row has {} {}", column, value));
    return *row;
}

MasterData::MasterData(Context& server) : _server(server) {
    const std::filesystem::path folder = server.content / "master";
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (file.path().extension() != ".json") continue;
        // A table is a file, or a folder of files.
        _files[file.path().lexically_relative(folder).begin()->stem()].push_back(file.path());
    }
    // Directory order is unspecified, while `Append` depends on the order of the files.
    for (auto& [name, files] : _files) std::ranges::sort(files);
}

// The reference outlives the call: a published reply is set once, and a replaced table is kept in
// `_replaced`.
const MasterData::Published& MasterData::Publish(const std::string& name, int64_t now) {
    // Held, not borrowed: a test may replace the table while the warm-up signs it.
    const std::shared_ptr<Period> period = Version(name, now);
    {
        const std::scoped_lock lock(_mutex);
        if (period->published) return *period->published;
    }
    // A renewed row's dates are in the text, so each period has an update time of its own.
    Json payload = PayloadOf(period->table.Rows());
    // Hashed before the field is added, so the same rows give the same update time after a
    // restart.
    const std::string updateTime = crypto::Hex(crypto::Md5(DumpJson(payload)));
    payload["update_time"] = updateTime;
    Published published{updateTime, DumpJson(_server.Sign(DumpJson(payload)))};

    const std::scoped_lock lock(_mutex);
    if (!period->published) period->published = std::move(published);
    return *period->published;
}

// Neither reads files nor signs. Null means that `Publish` has work to do, as when a new period
// has just begun; a name that is neither loaded nor on disk is refused.
const MasterData::Published* MasterData::Ready(const std::string& name, int64_t now) {
    const std::scoped_lock lock(_mutex);
    const auto found = _tables.find(name);
    if (found == _tables.end()) {
        Require(_files.contains(name), "no such master table");
        return nullptr;
    }
    const Loaded& loaded = *found->second;
    const std::optional<Renewal>& renewal = loaded.source.Renews();
    const auto period = loaded.periods.find(renewal ? renewal->PeriodAt(now) : 0);
    if (period == loaded.periods.end() || !period->second->published) return nullptr;
    return &*period->second->published;
}

std::shared_ptr<MasterData::Period> MasterData::Version(const std::string& name, int64_t now) {
    const std::shared_ptr<Loaded> loaded = Load(name);
    const std::optional<Renewal>& renewal = loaded->source.Renews();
    const int64_t number = renewal ? renewal->PeriodAt(now) : 0;
    {
        const std::scoped_lock lock(_mutex);
        if (const auto found = loaded->periods.find(number); found != loaded->periods.end()) {
            // Points at the period but shares ownership of the whole table, so the period cannot
            // go before its holder is done.
            return {loaded, found->second.get()};
        }
    }
    auto period = std::make_unique<Period>(Period{loaded->source.InPeriod(number), std::nullopt});
    const std::scoped_lock lock(_mutex);
    return {loaded, loaded->periods.try_emplace(number, std::move(period)).first->second.get()};
}

// A table without renewal goes straight in as period 0, the number that `Version` and `Ready` use
// for it, so it is never copied by `InPeriod`.
std::shared_ptr<MasterData::Loaded> MasterData::Keep(MasterTable table) {
    const auto loaded = std::make_shared<Loaded>();
    if (table.Renews()) {
        loaded->source = std::move(table);
    } else {
        loaded->periods.emplace(0, std::make_unique<Period>(Period{std::move(table), std::nullopt}));
    }
    return loaded;
}

std::vector<std::string> MasterData::NamesBySize() const {
    std::vector<std::pair<uintmax_t, std::string>> sizes;
    for (const auto& [name, files] : _files) {
        uintmax_t size = 0;
        for (const std::filesystem::path& file : files) {
            std::error_code ignored;
            const uintmax_t bytes = std::filesystem::file_size(file, ignored);
            // A file whose size cannot be read counts as 0; the error is left for `Load` to meet.
            if (!ignored) size += bytes;
        }
        sizes.emplace_back(size, name);
    }
    std::ranges::sort(sizes, std::greater());
    std::vector<std::string> names;
    for (auto& [size, name] : sizes) names.push_back(std::move(name));
    return names;
}

// The document makes up the whole table; nothing of the old rows is merged in.
void MasterData::Replace(const std::string& name, const Json& document) {
    MasterTable table;
    table.Append(document);
    const std::shared_ptr<Loaded> loaded = Keep(std::move(table));
    const std::scoped_lock lock(_mutex);
    std::shared_ptr<Loaded>& place = _tables[name];
    if (place) _replaced.push_back(std::move(place));
    place = loaded;
}

std::shared_ptr<MasterData::Loaded> MasterData::Load(const std::string& name) {
    {
        const std::scoped_lock lock(_mutex);
        if (const auto found = _tables.find(name); found != _tables.end()) return found->second;
    }
    const auto files = _files.find(name);
    Require(files != _files.end(), "no such master table");

    MasterTable table;
    for (const std::filesystem::path& file : files->second) {
        try {
            table.Append(Json::parse(std::ifstream(file)));
        } catch (const std::exception& error) {
            // Nothing has been stored yet, so the next request reads the files again.
            throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
        }
    }
    const std::shared_ptr<Loaded> loaded = Keep(std::move(table));
    const std::scoped_lock lock(_mutex);
    // If `Replace` or another `Load` came first, its table stays and this one is dropped.
    return _tables.try_emplace(name, loaded).first->second;
}

}  // namespace veltrune::server
