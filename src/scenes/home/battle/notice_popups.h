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

    /// Every way of closing it comes here: the button, the mask, the back key and the banner.
    void Close() override;
    /// Tells the server that the notice has been read.
    static void AsyncConnection(uint32_t infoId);

private:
    void Init(const Json& record);

    uint32_t _infoId = 0;
};

/// Warns of a coming maintenance before a battle is chosen.
class MainteNoticePopup : public PopupBase {
public:
    /// Only the close button runs `callback`; the mask and the back key drop it. The caller opens it.
    static Ref<MainteNoticePopup> Create(DateTime mainteTime, Action callback);

private:
    void Init(DateTime mainteTime, Action callback);

    Action _callBack;
};

}  // namespace veltrune
