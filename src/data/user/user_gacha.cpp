/*
 * Decides from the player's purchase rows whether a campaign price is still open.
 */
#include "data/user/user_gacha.h"

#include "data/time_utils.h"

namespace veltrune {

const TableRegistration<UserGacha, UserGachaCampaign> kTables;

bool UserGachaCampaign::GetUserCampaingPossible(uint32_t campaignId, uint32_t gachaId, uint32_t limitedCnt) const {
    // A campaign without rows is open; otherwise this very pack needs a row, past its date or
    // below the limit.
    if (!ContainsFromPrimaryKey(campaignId)) return true;
    const RowPtr row = TryGetValue(campaignId, gachaId);
    return row && (TimeUtils::NowDateTime() >= row->_updateDate || row->_buyCnt < limitedCnt);
}

}  // namespace veltrune
