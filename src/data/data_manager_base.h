#pragma once

#include <memory>
#include <string>

#include "engine/base/json.h"

namespace veltrune {

class BaseData;

/// Loads tables from the server in batches, through the device's cache where that is wanted.
/// Replies fill the tables on the API client's reply worker: read them only once the client is idle.
class DataManagerBase {
public:
    enum class UseCache {
        kNone,    ///< Every table is sent and nothing is cached.
        kUpdate,  ///< The server decides whether a cached copy is current.
        kForce,   ///< A cached copy is used without asking.
    };

    DataManagerBase();

    void SetInitRequestUrl(std::string url) { _initRequestUrl = std::move(url); }
    /// The table stays pending until a reply names it. It must have a TableRegistration.
    void AddInitRequestData(const BaseData& data);
    /// Requests every pending table, `limit` to a request; the last request also takes the remainder.
    void InitRequest(UseCache cache, int limit);
    /// True when no table is pending.
    bool IsWait() const;

private:
    class PendingList;
    class Load;

    /// Shared with reply handlers, which may outlive the loader.
    std::shared_ptr<PendingList> _initList;
    std::string _initRequestUrl;
};

}  // namespace veltrune
