/*
 * Finds the reply member named after a table and merges it into that table, logging an error when
 * it is absent.
 */
#include "data/user/user_request.h"

#include "engine/base/log.h"

namespace veltrune {

const Json* RequiredPayload(std::string_view request, const Json& reply, const BaseData& table) {
    const auto found = reply.find(table.GetDataName());
    // The pointer leads into the reply, so it must not outlive it.
    if (found != reply.end()) return &*found;
    Log::Error("{}:{} is NotFound.", request, table.GetDataName());
    return nullptr;
}

bool MergeRequired(std::string_view request, const Json& reply, BaseData& table) {
    const Json* payload = RequiredPayload(request, reply, table);
    if (payload) table.SetValue(*payload);
    return payload != nullptr;
}

}  // namespace veltrune
