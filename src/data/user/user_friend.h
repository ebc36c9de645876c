#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "shared/php_define.h"

namespace veltrune {

struct UserFriendValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _friendOwnId = Column("friend_own_id");
    uint32_t _acceptFlg = Column("accept_flg");
    uint32_t _applyKind = Column("apply_kind");
    DateTime _updateDate = Column("update_date");
};
struct UserFriendValue : DataRow<UserFriendValue, UserFriendValueBase> {};

/// The friend requests. They hand their results to the caller and leave the table empty.
class UserFriend : public BaseDataTable2<UserFriend, UserFriendValue, "user_friend", "friend_own_id"> {
public:
    /// Another player, as a friend list or a search shows them.
    struct FriendValue {
        uint32_t _ownId = 0;
        uint32_t _rankId = 0;
        std::string _name;
        DateTime _loginDate;
        FriendApplyKind _applyKind = FriendApplyKind::kNone;
        FriendAcceptFlg _acceptFlg = FriendAcceptFlg::kNone;

        static FriendValue ParseFromJson(const Json& data);
        /// How long ago the player last logged in.
        std::string MakeLoginDateView() const;
    };

    using GetFriendListDelegate = std::function<void(std::vector<FriendValue>)>;
    using CodeCallback = std::function<void(FriendResponseCode)>;
    using SearchCallback = std::function<void(FriendResponseCode, std::optional<FriendValue>)>;

    /// `flg` is kOk for the friends and kNo for the pending applications.
    void GetFriendListRequest(GetFriendListDelegate callback, FriendAcceptFlg flg, bool nowLoading = true) const;
    void ApplyRequest(uint32_t friendOwnId, CodeCallback callback) const;
    void AcceptRequest(uint32_t friendOwnId, CodeCallback callback) const;
    /// Declines or withdraws an application, or removes a friend.
    void CancelRequest(uint32_t friendOwnId) const;
    /// `friendUUID` is the player id as it was typed.
    void SearchUser(const std::string& friendUUID, SearchCallback callback) const;
};

}  // namespace veltrune
