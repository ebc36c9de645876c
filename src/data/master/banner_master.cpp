/*
 * Filters shared rows into a separate list and sorts that, so table order stays untouched and
 * decides equal _sortId values.
 */
#include "data/master/banner_master.h"

#include <algorithm>

namespace veltrune {

BannerMaster::RowList BannerMaster::GetNowBannerList() const {
    RowList banners =
        FindAll([](const BannerMasterValue& row) { return row._webviewFlg != 1 && row.IsOpenToPlayer(); });
    std::ranges::stable_sort(banners, {}, &BannerMasterValue::_sortId);
    return banners;
}

}  // namespace veltrune
