#pragma once

#include <cstdint>

#include "engine/base/date_time.h"
#include "engine/base/json.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

/// An announcement shown on arrival. However it is closed, the server learns once that it has been read.
class StartupPopup : public PopupBase {
public:
    /// Shows the first record of a list that is not empty. The caller opens it.
    static Ref<StartupPopup> Create(const Json& infoData);

    void Close() override;

private:
    void Init(const Json& record);

    uint32_t _infoId = 0;
};

/// Warns of a coming maintenance before a battle is chosen.
class MainteNoticePopup : public PopupBase {
public:
    /// Only the close button runs `callback`; the mask and the back key drop it. The caller opens it.
    static Ref<MainteNoticePopup> Create(DateTime mainteTime, Action callback);
};

}  // namespace veltrune
