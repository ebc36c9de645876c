/*
 * Sends the friend requests and turns their replies into FriendValue objects or a
 * FriendResponseCode for the caller. The UserFriend table is not written here, so a result lives
 * only in what the callback receives. Applying and accepting share PostForCode and report just the
 * code, a search adds the player it found, and cancelling ignores the reply's content.
 */
#include "data/user/user_friend.h"

#include "data/time_utils.h"
#include "net/http_manager.h"

namespace veltrune {

namespace {

const TableRegistration<UserFriend> kTables;

constexpr int64_t kMaxDaysShown = 90;

FriendResponseCode CodeOf(const Json& reply) { return ColumnValue(&reply, "code"); }

void PostForCode(const std::string& path, uint32_t friendOwnId, UserFriend::CodeCallback callback) {
    HttpManager::Instance().PostWithLoading(path, {{"friend_own_id", friendOwnId}}, [callback](const Json& reply) {
        Call(callback, CodeOf(reply));
        return true;
    });
}

}  // namespace

// The values are matched to the members by position, so their order must follow the declaration
// order in FriendValue.
UserFriend::FriendValue UserFriend::FriendValue::ParseFromJson(const Json& data) {
    const RowFields row{&data};
    return {row.Column("own_id"),     row.Column("rank_id"),    row.Column("name"),
            row.Column("login_date"), row.Column("apply_kind"), row.Column("accept_flg")};
}

// Each limit belongs to the smaller unit and the division rounds down: 60 seconds still counts as
// logged in, 61 gives 1 minute, 3600 gives 60 minutes and 3601 gives 1 hour. A login date ahead of
// the local clock makes the difference negative and also reads as logged in.
std::string UserFriend::FriendValue::MakeLoginDateView() const {
    const int64_t elapsed = TimeUtils::NowUnixTime() - TimeUtils::DateTimeToUnixTime(_loginDate);
    const auto ago = [](int64_t count, const char* unit) { return fmt::format("最終ログイン：{}{}", count, unit); };

    if (elapsed <= DateTime::kSecondsPerMinute) return "ログイン中";
    if (elapsed <= DateTime::kSecondsPerHour) return ago(elapsed / DateTime::kSecondsPerMinute, "分前");
    if (elapsed <= DateTime::kSecondsPerDay) return ago(elapsed / DateTime::kSecondsPerHour, "時間前");
    // Longer absences stay at the cap, so 100 days is shown as 90.
    return ago(std::min(elapsed / DateTime::kSecondsPerDay, kMaxDaysShown), "日前");
}

void UserFriend::GetFriendListRequest(GetFriendListDelegate callback, FriendAcceptFlg flg, bool nowLoading) const {
    constexpr char kPath[] = "/friend/get_friend_data.php";
    const Json parameters = {{"flg", flg}};
    const auto onReply = [callback](const Json& reply) {
        std::vector<FriendValue> friends;
        // An empty reply leaves the list empty, and the callback still runs with it.
        for (const Json& entry : reply) friends.push_back(FriendValue::ParseFromJson(entry));
        Call(callback, std::move(friends));
        return true;
    };

    // Both branches send the same request and handle the reply alike; they differ only in the
    // loading mark.
    if (nowLoading) {
        HttpManager::Instance().PostWithLoading(kPath, parameters, onReply);
    } else {
        HttpManager::Instance().Post(kPath, parameters, onReply);
    }
}

void UserFriend::ApplyRequest(uint32_t friendOwnId, CodeCallback callback) const {
    PostForCode("/friend/apply_conf.php", friendOwnId, callback);
}

void UserFriend::AcceptRequest(uint32_t friendOwnId, CodeCallback callback) const {
    PostForCode("/friend/accept_conf.php", friendOwnId, callback);
}

void UserFriend::CancelRequest(uint32_t friendOwnId) const {
    HttpManager::Instance().PostWithLoading("/friend/cancel_conf.php", {{"friend_own_id", friendOwnId}},
                                            [](const Json&) { return true; });
}

void UserFriend::SearchUser(const std::string& friendUUID, SearchCallback callback) const {
    HttpManager::Instance().PostWithLoading("/friend/get_search_user_data.php", {{"friend_uuid", friendUUID}},
                                            [callback](const Json& reply) {
                                                const FriendResponseCode code = CodeOf(reply);
                                                std::optional<FriendValue> found;
                                                // "user_data" is read only after a success, so for
                                                // other codes the callback gets an empty optional.
                                                if (code == FriendResponseCode::kSuccess)
                                                    found = FriendValue::ParseFromJson(reply.at("user_data"));
                                                Call(callback, code, found);
                                                return true;
                                            });
}

}  // namespace veltrune
