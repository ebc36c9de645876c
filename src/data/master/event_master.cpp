/*
 * Finds events and their win rewards in the tables; a miss gives 0, false, null or an empty list,
 * not an error.
 */
#include "data/master/event_master.h"

namespace veltrune {

uint32_t EventMaster::GetOpenEventID() const {
    const RowPtr event = FindFirst(&EventMasterValue::IsOnTime);
    return event ? event->_eventId : 0;
}

bool EventMaster::IsOpenEvent(uint32_t eventId) const {
    const RowPtr event = TryGetValue(eventId);
    return event && event->IsOpenToPlayer();
}

EventRewardMaster::RowList EventRewardMaster::GetEventRewardData(uint32_t eventId) const {
    return FindAll([=](const EventRewardMasterValue& row) { return row._eventId == eventId; });
}

EventRewardMaster::RowPtr EventRewardMaster::GetJustEventRewardData(uint32_t eventId, uint32_t winCnt) const {
    return FindFirst(
        [=](const EventRewardMasterValue& row) { return row._eventId == eventId && row._winCnt == winCnt; });
}

EventRewardMaster::RowPtr EventRewardMaster::GetNearEventRewardData(uint32_t eventId, uint32_t winCnt) const {
    // Takes the first row above winCnt without comparing the matches, so it relies on rising win
    // counts: with rows for 3, 5 and 10, winCnt 3 gives 5.
    return FindFirst(
        [=](const EventRewardMasterValue& row) { return row._eventId == eventId && row._winCnt > winCnt; });
}

}  // namespace veltrune
