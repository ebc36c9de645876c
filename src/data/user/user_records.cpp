/*
 * Looks up season and victory rows with a fallback for missing ones, and asks about private battle
 * invitations.
 */
#include "data/user/user_records.h"

#include "data/master/rank_master.h"
#include "data/user/user_data.h"
#include "net/http_manager.h"

namespace veltrune {

const TableRegistration<UserChapter, UserBattle, UserRank, UserSeason, UserVictory, UserTotalVictory, UserEvent>
    kTables;

void UserBattle::IsPrivateBattleInviteRequest(std::function<void(bool)> callback) const {
    HttpManager::Instance().Post("/battle/private/is_invite.php", Json::object(), [callback](const Json& reply) {
        Call(callback, NumberAt<uint32_t>(reply, "is_invite") != 0);
        return true;
    });
}

UserSeason::RowPtr UserSeason::GetNowSeasonData() {
    const uint32_t seasonNo = SeasonMaster::Instance().GetNowSeasonNo();
    if (RowPtr row = TryGetValue(seasonNo)) return row;

    // The fallback row is kept outside the table, so a real row is found first once one is merged.
    // Making it needs UserData to hold its row already.
    if (!_empty) {
        _empty = std::make_shared<UserSeasonValue>();
        _empty->_ownId = UserData::Instance().GetValue()->_ownId;
        _empty->_seasonNo = seasonNo;
    }
    return _empty;
}

// A kind without a row counts as no wins.
uint32_t UserTotalVictory::GetBattleTotalVictory(BattleKind kind) const {
    const RowPtr row = TryGetValue(static_cast<uint32_t>(kind));
    return row ? row->_winCnt : 0;
}

}  // namespace veltrune
