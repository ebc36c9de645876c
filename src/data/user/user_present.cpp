/*
 * Fetches the present list into the table and sends the requests that take one present or all of
 * them. Both ways of taking end in RecieveRequestCallback, which leaves the table's rows alone.
 */
#include "data/user/user_present.h"

#include "data/data_manager.h"
#include "net/http_manager.h"

namespace veltrune {

const TableRegistration<UserPresent> kTables;

void UserPresent::GetListRequest(bool isHistory, Action callback) const {
    HttpManager::Instance().PostWithLoading("/present/get_list.php", {{"is_history", isHistory ? 1 : 0}},
                                            [callback](const Json& reply) {
                                                // SetValue merges, so without this the rows of the
                                                // previous list, perhaps the other kind, would stay
                                                // among the new ones.
                                                Instance().DelValue();
                                                Instance().SetValue(reply);
                                                Call(callback);
                                                return true;
                                            });
}

void UserPresent::GetAllRequest(ReceiveCallback callback) const {
    HttpManager::Instance().PostWithLoading("/present/get_all.php", Json::object(), [callback](const Json& reply) {
        return RecieveRequestCallback(reply, callback);
    });
}

void UserPresent::GetUniqueRequest(const UserPresentValue& data, ReceiveCallback callback) const {
    // The id is 64 bits wide and is sent as decimal text.
    HttpManager::Instance().PostWithLoading(
        "/present/get_unique.php", {{"u_id", std::to_string(data._uId)}},
        [callback](const Json& reply) { return RecieveRequestCallback(reply, callback); });
}

// DataManager handles the reply before the callback runs, so the caller reacts after the rewards
// have been processed.
bool UserPresent::RecieveRequestCallback(const Json& reply, const ReceiveCallback& callback) {
    const std::string format = TextOf(reply.at("format"));
    DataManager::Instance().RewardFormatResponse(reply);
    Call(callback, format, Member(reply, "items_excess"));
    return true;
}

}  // namespace veltrune
