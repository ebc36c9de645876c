/*
 * Picks the login calendar that is open now and splits the packed reward and balloon texts of a
 * row into pieces.
 */
#include "data/master/login_bonus_master.h"

#include "shared/php_define.h"

namespace veltrune {

std::vector<std::string> BonusCalendarFields::GetRewardList() const { return Split(_reward, StringSplit::kSecond); }

std::vector<std::string> BonusBalloonFields::GetWordAndExpression(BalloonWordKind kind) const {
    switch (kind) {
        case BalloonWordKind::kNormal: return Split(_normal, StringSplit::kFirst);
        case BalloonWordKind::kComplete: return Split(_complete, StringSplit::kFirst);
    }
    // Reached only by a value outside the two kinds; the single empty piece keeps piece 0
    // readable.
    return {""};
}

LoginBonusMaster::RowPtr LoginBonusMaster::GetNowData() const {
    const RowPtr row = FindFirst(&LoginBonusMasterValue::IsOnTime);
    return row ? row : std::make_shared<LoginBonusMasterValue>();
}

}  // namespace veltrune
