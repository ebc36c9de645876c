/*
 * Maps the rows of "user_class" to typed fields, with the "class" column as the key. Wins and
 * losses are counted separately for single and multi play.
 */
#pragma once

#include "data/data_table.h"
#include "engine/base/action.h"

namespace veltrune {

struct UserClassValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    /// A CardClass.
    uint32_t _class = Column("class");
    uint32_t _lv = Column("lv");
    uint32_t _latestLv = Column("latest_lv");
    uint32_t _exp = Column("exp");
    uint32_t _singleWinCnt = Column("single_win_cnt");
    uint32_t _multiWinCnt = Column("multi_win_cnt");
    uint32_t _singleLoseCnt = Column("single_lose_cnt");
    uint32_t _multiLoseCnt = Column("multi_lose_cnt");
    uint32_t _skinId = Column("skin_id");
};

struct UserClassValue : DataRow<UserClassValue, UserClassValueBase> {
    // Const: it doesn't assign `_skinId` itself, but leaves the change to the merged reply.
    void SetSkinRequest(uint32_t skinId, Action callback) const;
};

/// The level, record and chosen leader of each class.
class UserClass : public BaseDataTable2<UserClass, UserClassValue, "user_class", "class"> {};

}  // namespace veltrune
