/*
 * Posts the skin chosen for a class, with `UserClass` as the table that takes the reply.
 */
#include "data/user/user_class.h"

#include "data/user/user_request.h"

namespace veltrune {

const TableRegistration<UserClass> kTables;

void UserClassValue::SetSkinRequest(uint32_t skinId, Action callback) const {
    PostAndMerge<UserClass>("SetSkinRequest", "/class/set_skin_conf.php", {{"cls", _class}, {"skin_id", skinId}},
                            callback);
}

}  // namespace veltrune
