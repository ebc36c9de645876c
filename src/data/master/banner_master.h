#pragma once

#include <cstdint>

#include "data/data_table.h"
#include "data/master/dated_row.h"
#include "shared/php_define.h"

namespace veltrune {

struct BannerMasterValueBase : DatedRowFields {
    uint32_t _bannerId = Column("banner_id");
    BannerCategory _category = Column("category");
    uint32_t _detailId = Column("detail_id");  ///< The notice, pack or event that a tap opens.
    uint32_t _sortId = Column("sort_id");
    uint32_t _webviewFlg = Column("webview_flg");  ///< 1: shown on notice pages only.
};

struct BannerMasterValue : DataRow<BannerMasterValue, BannerMasterValueBase> {};

class BannerMaster : public BaseDataTable2<BannerMaster, BannerMasterValue, "banner_master", "banner_id"> {
public:
    /// The banners of the home carousel, in its order.
    RowList GetNowBannerList() const;
};

}  // namespace veltrune
