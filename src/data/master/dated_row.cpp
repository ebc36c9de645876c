/*
 * Tests a row's period against the clock; the debug user check comes first and skips the dates
 * entirely.
 */
#include "data/master/dated_row.h"

#include "data/time_utils.h"
#include "data/user/user_data.h"

namespace veltrune {

bool DatedRowFields::IsOnTime() const { return TimeUtils::IsOnTime(_startDate, _endDate); }

bool DatedRowFields::IsOpenToPlayer() const { return IgnoresPeriods() || IsOnTime(); }

bool IgnoresPeriods() { return UserData::Instance().GetValue()->IsDebugUser(); }

}  // namespace veltrune
