/*
 * Keeps friendships as pairs of links, one row in each player's table pointing at the other.
 * Applying writes both rows as pending, with opposite `apply_kind` values; accepting marks both as
 * accepted, and cancelling erases both. A change to one side must be matched on the other, or the
 * two players see different states. Refusals are told by a response code, and they come before
 * anything is written.
 */
#include <algorithm>

#include "server/player/accounts.h"
#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

using enum FriendResponseCode;

// Counts pending links in both directions, so applications received use up the same room as those
// sent.
constexpr int64_t kMaxApplications = 20;

FriendAcceptFlg StateOf(const Row& link) { return static_cast<FriendAcceptFlg>(link.Int("accept_flg")); }
// An accepted link is never incoming, whoever applied, because the state is tested as well as the
// kind.
bool IsIncoming(const Row& link) {
    return StateOf(link) == FriendAcceptFlg::kNo &&
           static_cast<FriendApplyKind>(link.Int("apply_kind")) == FriendApplyKind::kOpponent;
}

int64_t Count(const Player& player, FriendAcceptFlg state) {
    return std::ranges::count(player.Rows(kUserFriend), state, StateOf);
}
bool HasRoomForApplication(const Player& player) { return Count(player, FriendAcceptFlg::kNo) < kMaxApplications; }
bool HasRoomForFriend(const Player& player) {
    return Count(player, FriendAcceptFlg::kOk) < player.Get(kUserData).Int("friend_max");
}

/// The other player of a link, as its owner sees them.
Json EntryOf(Call& call, const Row& link) {
    const Player other(call, link.Int("friend_own_id"));
    const Row data = other.Get(kUserData);
    return {{"own_id", data.Text("own_id")},
            {"rank_id", other.Get(kUserRank).Text("rank_id")},
            {"name", data.Text("name")},
            {"login_date", data.Text("login_date")},
            {"apply_kind", link.Text("apply_kind")},
            {"accept_flg", link.Text("accept_flg")}};
}

Json Answer(FriendResponseCode code) { return {{"code", code}}; }

// The id comes from the client and is only bounded here; `Apply` checks for itself that the
// account exists.
Player OtherPlayer(Call& call) { return {call, call.Int("friend_own_id", 0, UINT32_MAX)}; }

Json GetList(Call& call) {
    const auto wanted = static_cast<FriendAcceptFlg>(call.Int("flg"));
    Json entries = Json::object();
    for (const Row& link : Player(call).Rows(kUserFriend)) {
        if (StateOf(link) == wanted) entries[link.Text("friend_own_id")] = EntryOf(call, link);
    }
    return entries;
}

Json Search(Call& call) {
    const auto ownId = Accounts(call).FindByPlayerId(call.Text("friend_uuid"));
    // Searching for oneself gives the same answer as an unknown player.
    if (!ownId || *ownId == call.ownId) return Answer(kUserNone);
    return {{"code", kSuccess}, {"user_data", EntryOf(call, Player(call).Get(kUserFriend, *ownId))}};
}

Json Apply(Call& call) {
    Player player(call);
    Player other = OtherPlayer(call);
    if (other.ownId == player.ownId || !Accounts(call).Exists(other.ownId)) return Answer(kUserNone);
    // Asking again writes nothing. A pending application from the other side is reported as such,
    // to be accepted instead; the player's own earlier application, or an existing friendship,
    // counts as success.
    if (const auto link = player.Find(kUserFriend, other.ownId))
        return Answer(IsIncoming(*link) ? kAlreadyOpponent : kSuccess);
    if (!HasRoomForApplication(player)) return Answer(kMyMax);
    if (!HasRoomForApplication(other)) return Answer(kFriendMax);

    player.Set(kUserFriend, other.ownId, {{"accept_flg", FriendAcceptFlg::kNo}, {"apply_kind", FriendApplyKind::kMy}});
    other.Set(kUserFriend, player.ownId,
              {{"accept_flg", FriendAcceptFlg::kNo}, {"apply_kind", FriendApplyKind::kOpponent}});
    return Answer(kSuccess);
}

Json Accept(Call& call) {
    Player player(call);
    Player other = OtherPlayer(call);
    const Row link = player.Get(kUserFriend, other.ownId);
    // Tested before the kind of link and the room, so that a repeated accept still succeeds when
    // either friend list has since become full.
    if (StateOf(link) == FriendAcceptFlg::kOk) return Answer(kSuccess);
    if (!IsIncoming(link)) return Answer(kOpponentCancel);
    if (!HasRoomForFriend(player)) return Answer(kMyMax);
    if (!HasRoomForFriend(other)) return Answer(kFriendMax);

    player.Set(kUserFriend, other.ownId, {{"accept_flg", FriendAcceptFlg::kOk}});
    other.Set(kUserFriend, player.ownId, {{"accept_flg", FriendAcceptFlg::kOk}});
    return Answer(kSuccess);
}

// No state is tested, so the same call withdraws an application, turns one down or ends a
// friendship.
Json Cancel(Call& call) {
    Player other = OtherPlayer(call);
    Player(call).Erase(kUserFriend, other.ownId);
    other.Erase(kUserFriend, call.ownId);
    return {};
}

Json IsInvited(Call& call) { return {{"is_invite", Player(call).Rows(kInvitation).empty() ? 0 : 1}}; }

const Routes kRoutes{
    {"/friend/get_friend_data.php", GetList}, {"/friend/get_search_user_data.php", Search},
    {"/friend/apply_conf.php", Apply},        {"/friend/accept_conf.php", Accept},
    {"/friend/cancel_conf.php", Cancel},      {"/battle/private/is_invite.php", IsInvited},
};

}  // namespace
}  // namespace veltrune::server
