#pragma once

#include "data/data_row.h"

namespace veltrune {

/// The columns of a row that holds for a period.
struct DatedRowFields : RowFields {
    DateTime _startDate = Column("start_date");
    DateTime _endDate = Column("end_date");

    /// Whether the period is open now, by the server's clock.
    bool IsOnTime() const;
    /// As IsOnTime, but a debug user is inside every period.
    bool IsOpenToPlayer() const;
};

/// Debug users see shops, packs, banners and events outside their periods.
bool IgnoresPeriods();

}  // namespace veltrune
