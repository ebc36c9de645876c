/*
 * Builds two story popups from templates: one shows a reward by name, number and icon, the other a
 * label given by the caller. The first waits to be opened, while the second is already open when
 * Create returns, so its close button is restyled afterwards.
 */
#include "scenes/story/chapter_clear_popups.h"

#include "framework/framework.h"
#include "scenes/cards/reward/reward_item_icon.h"

namespace veltrune {

Ref<ChapterClearRewardPopup> ChapterClearRewardPopup::Create(const std::string& reward) {
    const auto popup =
        WidgetManager::CreateTemplate<ChapterClearRewardPopup>("UI/Scenes/StoryScene/ChapterClearRewardPopup");
    popup->ReplaceTextString("Popup/RewardName", RewardUtils::GetNameAndNumber(reward));
    RewardItemIcon::CreateIfExists(reward, popup->GetChildren("Popup/RewardIcon"))->SetDepth(10);
    popup->SetCloseButton();
    return popup;
}

Ref<AllChapterClearPopup> AllChapterClearPopup::Create(const std::string& label) {
    const auto popup =
        WidgetManager::CreateTemplate<AllChapterClearPopup>("UI/Scenes/BattleScene/AllChapterClearPopup");
    popup->ReplaceTextString("Popup/Label", label);
    popup->SetCloseButton();
    popup->Open();
    return popup;
}

// The button's sprite and its label are separate objects: the sprite goes to the button itself,
// the text and both colours to its child.
void AllChapterClearPopup::SetCloseButtonValue(const WidgetCommonSprite::Values& sprite,
                                               const WidgetCommonColor::Values& color, const std::string& text) {
    ReplaceSprite("Popup/CloseButton", sprite._spriteName);
    const SceneObject label = GetChildren("Popup/CloseButton/Label");
    ReplaceTextString(label, text);
    ReplaceTextColor(label, color._textColor);
    ReplaceTextEffectColor(label, color._effectColor);
}

VELTRUNE_COMPONENT(ChapterClearRewardPopup);
VELTRUNE_COMPONENT(AllChapterClearPopup);

}  // namespace veltrune
