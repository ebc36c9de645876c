#pragma once

#include <string>
#include <string_view>

#include "data/data_table.h"
#include "engine/base/action.h"
#include "net/http_manager.h"

namespace veltrune {

/// The reply's member named after `table`. When there is none, logs that `request` lacked it and gives null.
const Json* RequiredPayload(std::string_view request, const Json& reply, const BaseData& table);

/// Merges the RequiredPayload; false when there is none.
bool MergeRequired(std::string_view request, const Json& reply, BaseData& table);

/// The commonest request: its reply must carry `Table`, which is merged before `callback` runs.
template <class Table>
void PostAndMerge(const char* request, const std::string& path, const Json& parameters, Action callback) {
    HttpManager::Instance().PostWithLoading(path, parameters, [request, callback](const Json& reply) {
        if (!MergeRequired(request, reply, Table::Instance())) return false;
        Call(callback);
        return true;
    });
}

}  // namespace veltrune
