#include "data/data_manager_base.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "data/data_table.h"
#include "data/data_table_cache.h"
#include "data/user/user_data.h"
#include "engine/base/log.h"
#include "engine/crypto/crypto.h"
#include "net/crypto.h"
#include "net/http_manager.h"

namespace veltrune {

namespace {

/// Throws on malformed text, which fails the reply.
Json ParseOrThrow(std::string_view text, const std::string& name) {
    std::optional<Json> value = ParseJson(text);
    if (!value) throw FormatError(name + " is not JSON text");
    return *std::move(value);
}

/// The payload text of a signed entry; nothing when the entry is malformed or its signature fails.
std::optional<std::string> OpenEntry(const Json& entry) {
    try {
        const std::string payload = TextAt(entry, "r");
        if (RSACrypto().Verify(payload, TextAt(entry, "h"))) return crypto::Base64Decode(payload);
    } catch (const crypto::Error&) {
        // Damaged Base64 is one more way not to verify.
    }
    return std::nullopt;
}

/// Replaces the table's rows and gives the parsed payload.
Json Refill(const std::string& name, const std::string& payloadText) {
    Json payload = ParseOrThrow(payloadText, name);
    BaseData& table = *TableRegistry::Find(name);
    table.DelValue();
    table.SetValue(payload);

    if (const Json& row = Member(payload, "0");
        name == UserData::kDataName && row.contains(UserData::kRealMoneyColumn)) {
        UserData::Instance().SetRealMoneyPoint(NumberAt(row, UserData::kRealMoneyColumn));
    }
    return payload;
}

}  // namespace

/// The data names of the tables that wait for a reply.
class DataManagerBase::PendingList {
public:
    void Add(const std::string& name) {
        const std::scoped_lock lock(_mutex);
        // A table may still be pending from a load that failed.
        std::erase(_names, name);
        _names.push_back(name);
    }
    void Remove(const std::string& name) {
        const std::scoped_lock lock(_mutex);
        std::erase(_names, name);
    }
    std::vector<std::string> Names() const {
        const std::scoped_lock lock(_mutex);
        return _names;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _names;
};

/// The state of one InitRequest. The main thread builds all its requests before it posts the first; from then on
/// only the reply worker touches it.
class DataManagerBase::Load {
public:
    Load(UseCache cache, std::shared_ptr<PendingList> pending)
        : _cache(cache),
          _pending(std::move(pending)),
          _updateTimes(IsCaching() ? DataTableCache::GetUpdateTimeList() : Json()) {}

    /// Nothing when none of the tables needs the server.
    std::optional<Json> MakeRequest(std::span<const std::string> tables) {
        std::vector<std::string> names;
        std::vector<std::string> times;
        for (const std::string& name : tables) {
            const bool isCached = IsCaching() && OpenCache(name);
            if (isCached && _cache == UseCache::kForce) {
                FillFromCache(name);
                _pending->Remove(name);
                continue;
            }
            names.push_back(name);
            times.push_back(isCached ? TextAt(_updateTimes, name) : "");
        }
        if (names.empty()) return std::nullopt;

        Json request = {{"list", Join(names, ":")}};
        if (IsCaching()) request["update_time"] = Join(times, ":");
        return request;
    }

    /// Throws when an entry cannot be used, which leaves its table pending.
    void HandleReply(const Json& reply) {
        for (const auto& [name, entryText] : reply.items()) {
            if (std::ranges::count(_pending->Names(), name) == 0) continue;

            const Json entry = ParseOrThrow(entryText.get_ref<const std::string&>(), name);
            if (IsCaching() && entry.contains("use_cache")) {
                FillFromCache(name);
            } else {
                FillFromServer(name, entry);
            }
            _pending->Remove(name);
        }
        if (IsCaching() && _pending->Names().empty()) DataTableCache::SaveUpdateTimeList(_updateTimes);
    }

private:
    bool IsCaching() const { return _cache != UseCache::kNone; }

    /// A copy is verified before its time is offered, so that a damaged one is simply sent afresh.
    bool OpenCache(const std::string& name) {
        if (!_updateTimes.contains(name) || !DataTableCache::IsExists(name)) return false;

        if (std::optional<std::string> payload = OpenEntry(DataTableCache::GetCacheData(name).value_or(Json()))) {
            _cachedPayloads[name] = *std::move(payload);
            return true;
        }
        Log::Warning("The cached copy of {} is damaged", name);
        DataTableCache::DeleteCacheData(name);
        _updateTimes.erase(name);
        return false;
    }

    void FillFromCache(const std::string& name) { Refill(name, _cachedPayloads.at(name)); }

    void FillFromServer(const std::string& name, const Json& entry) {
        const std::optional<std::string> payloadText = OpenEntry(entry);
        if (!payloadText) throw std::runtime_error("the signature of " + name + " does not verify");

        const Json payload = Refill(name, *payloadText);
        if (!IsCaching()) return;
        _updateTimes[name] = TextOf(payload.at("update_time"));
        DataTableCache::SaveCacheData(name, entry);
    }

    UseCache _cache;
    std::shared_ptr<PendingList> _pending;
    Json _updateTimes;
    std::map<std::string, std::string> _cachedPayloads;
};

DataManagerBase::DataManagerBase() : _initList(std::make_shared<PendingList>()) {}

void DataManagerBase::AddInitRequestData(const BaseData& data) {
    const std::string name = data.GetDataName();
    if (!TableRegistry::Find(name)) return Log::Error("The table {} is not registered", name);
    _initList->Add(name);
}

void DataManagerBase::InitRequest(UseCache cache, int limit) {
    const std::vector<std::string> names = _initList->Names();
    if (names.empty()) return;

    const auto load = std::make_shared<Load>(cache, _initList);
    const auto batchSize = static_cast<size_t>(std::max(limit, 1));
    std::vector<Json> requests;
    for (std::span rest(names); !rest.empty();) {
        const size_t count = rest.size() < 2 * batchSize ? rest.size() : batchSize;
        if (std::optional<Json> request = load->MakeRequest(rest.first(count))) requests.push_back(*std::move(request));
        rest = rest.subspan(count);
    }

    const auto onReply = [load](const Json& reply) {
        load->HandleReply(reply);
        return true;
    };
    for (const Json& request : requests) {
        HttpManager::Instance().Post(_initRequestUrl, request, onReply, {}, HttpManager::CallbackKind::kAsync);
    }
}

bool DataManagerBase::IsWait() const { return _initList->Names().empty(); }

}  // namespace veltrune
