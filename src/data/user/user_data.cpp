/*
 * Requests a suggested name for the player and sends the chosen one.
 */
#include "data/user/user_data.h"

#include "data/user/user_request.h"

namespace veltrune {

// A const at namespace scope is local to its source file, so other files can use the same name.
const TableRegistration<UserData, UserTransfer> kTables;

void UserData::GetInitPlayerNameRequest(std::function<void(std::string)> callback) const {
    HttpManager::Instance().PostWithLoading("/user/get_init_player_name.php", Json::object(),
                                            [callback](const Json& reply) {
                                                if (reply.contains("player_name"))
                                                    Call(callback, TextAt(reply, "player_name"));
                                                return true;
                                            });
}

void UserData::SetPlayerNameRequest(const std::string& playerName, Action callback) const {
    // An unchanged name skips the request and calls back at once. The row must exist, since
    // `_value` is dereferenced unchecked.
    if (playerName == _value->_name) return Call(callback);
    PostAndMerge<UserData>("SetPlayerNameRequest", "/user/set_player_name.php", {{"name", playerName}}, callback);
}

}  // namespace veltrune
