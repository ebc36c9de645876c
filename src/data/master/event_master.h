#pragma once

#include <cstdint>
#include <string>

#include "data/data_table.h"
#include "data/master/dated_row.h"
#include "shared/php_define.h"

namespace veltrune {

struct EventMasterValueBase : DatedRowFields {
    uint32_t _eventId = Column("event_id");
    EventKind _kind = Column("kind");
    std::string _name = Column("name");
    std::string _detail = Column("detail");
};

struct EventMasterValue : DataRow<EventMasterValue, EventMasterValueBase> {};

class EventMaster : public BaseDataTable2<EventMaster, EventMasterValue, "event_master", "event_id"> {
public:
    using EventKind = PHPDefine::EventKind;

    /// 0 when no event is open, for a debug user too.
    uint32_t GetOpenEventID() const;
    bool IsOpenEvent(uint32_t eventId) const;
};

struct EventRewardMasterValueBase : RowFields {
    uint32_t _rewardId = Column("reward_id");
    uint32_t _eventId = Column("event_id");
    uint32_t _winCnt = Column("win_cnt");
    std::string _reward = Column("reward");
};

struct EventRewardMasterValue : DataRow<EventRewardMasterValue, EventRewardMasterValueBase> {};

class EventRewardMaster
    : public BaseDataTable2<EventRewardMaster, EventRewardMasterValue, "event_reward_master", "reward_id"> {
public:
    RowList GetEventRewardData(uint32_t eventId) const;
    /// The reward earned by exactly that many wins, or null.
    RowPtr GetJustEventRewardData(uint32_t eventId, uint32_t winCnt) const;
    /// The next reward to earn, or null.
    RowPtr GetNearEventRewardData(uint32_t eventId, uint32_t winCnt) const;
};

}  // namespace veltrune
