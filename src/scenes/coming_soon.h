#pragma once

#include "framework/popup/common_popups.h"

namespace veltrune {

// TODO: remove once every screen exists.
/// Stands in for a screen that is still to come. The caller opens it.
inline Ref<CommonPopup> CreateComingSoonPopup() { return CommonPopup::Create("この機能は準備中です。"); }

}  // namespace veltrune
