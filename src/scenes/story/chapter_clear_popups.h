#pragma once

#include <string>

#include "framework/popup/popup_base.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {

/// Shows what clearing a chapter gives.
class ChapterClearRewardPopup : public PopupBase {
public:
    /// The caller opens it.
    static Ref<ChapterClearRewardPopup> Create(const std::string& reward);
};

/// Tells the player that a class's whole story is cleared.
class AllChapterClearPopup : public PopupBase {
public:
    /// Opened.
    static Ref<AllChapterClearPopup> Create(const std::string& label);

    void SetCloseButtonValue(const WidgetCommonSprite::Values& sprite, const WidgetCommonColor::Values& color,
                             const std::string& text);
};

}  // namespace veltrune
