#pragma once

#include <cstdint>

#include "framework/popup/popup_base.h"

namespace veltrune {

struct SeasonRewardMasterValue;

inline constexpr uint32_t kMaxSeasonWinsShown = 99999;

/// The season's ladder of rewards: first those still to reach, then those reached.
class SeasonRewardPopup : public PopupBase {
public:
    static constexpr float kCellHeight = 256;

    /// With `dontDestroy` it can be opened again after it has closed. The caller opens it.
    static Ref<SeasonRewardPopup> Create(bool dontDestroy);

private:
    void Init(bool dontDestroy);
};

class SeasonRewardItemCell : public WidgetBase {
public:
    static Ref<SeasonRewardItemCell> Create(const SeasonRewardMasterValue& row, Ref<Object> parent, bool cleared);
};

}  // namespace veltrune
