#pragma once

#include <functional>
#include <string>

#include "data/data_table.h"
#include "engine/base/action.h"
#include "shared/php_define.h"

namespace veltrune {

struct UserPresentValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint64_t _uId = Column("u_id");
    uint32_t _category = Column("category");
    uint32_t _value1 = Column("value1");
    uint32_t _value2 = Column("value2");
    std::string _title = Column("title");
    DateTime _makeDate = Column("make_date");
};

struct UserPresentValue : DataRow<UserPresentValue, UserPresentValueBase> {
    RewardCategory GetRewardCategory() const { return static_cast<RewardCategory>(_category); }
};

/// The page of the present box that was last asked for. A taken present stays until the next list request.
class UserPresent : public BaseDataTable2<UserPresent, UserPresentValue, "user_present", "u_id", uint64_t> {
public:
    /// Gets the reward text of what was taken, and what did not fit (null when everything did).
    using ReceiveCallback = std::function<void(const std::string& format, const Json& itemExceed)>;

    /// Fills the table with the presents that wait, or with those already received.
    void GetListRequest(bool isHistory, Action callback) const;
    void GetAllRequest(ReceiveCallback callback) const;
    void GetUniqueRequest(const UserPresentValue& data, ReceiveCallback callback) const;

private:
    static bool RecieveRequestCallback(const Json& reply, const ReceiveCallback& callback);
};

}  // namespace veltrune
