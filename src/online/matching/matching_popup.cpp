/*
 * Runs the popup shown while an opponent is sought. Init starts the endless waiting animation and
 * leads button, mask and back key to one cancel handler. PlayMatching later swaps the texts and
 * chains two further animations.
 */
#include "online/matching/matching_popup.h"

#include "engine/core/random.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"

namespace veltrune {
namespace {

constexpr float kAnimScale = 0.9f;

}  // namespace

Ref<MatchingPopup> MatchingPopup::Create() {
    return WidgetManager::CreateTemplate<MatchingPopup>("UI/Scenes/HomeScene/MatchingPopup");
}

bool MatchingPopup::Init() {
    if (!PopupBase::Init()) return false;
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);

    _matchingAnim = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DMatching>();
    // The animation may be missing; the popup then still works with its texts and buttons alone,
    // and PlayMatching makes the same test.
    if (_matchingAnim) {
        _matchingAnim->SetParent(GetChildren("Popup"));
        _matchingAnim->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
        _matchingAnim->SetLocalScale(kAnimScale);
        _matchingAnim->Play("", "Wait", "WaitEnd", Anim2DBase::kLoopInfinite);
        // The first picture is the cut-in's own.
        const int picture = Random::Cosmetic().Range(0, kPictureCount);
        // File names count from 1 and the draw from 0, so a draw of 2 loads Matching3, while 0
        // keeps the texture already there.
        if (picture != 0) _matchingAnim->ReplaceTexture(0, fmt::format("Image/Matching/Matching{}", picture + 1));
    }

    SetButtonMotionAndCallback("Popup/CancelButton", Bind(&MatchingPopup::CallbackCancel));
    SetOnClickMaskCallback(Bind(&MatchingPopup::CallbackCancel));
    SetBackKeyCallback(Bind(&MatchingPopup::CallbackCancel));
    return true;
}

void MatchingPopup::CallbackCancel() {
    // With a callback set, the popup doesn't close itself: the owner decides, and may leave it
    // open.
    if (_cancelCallback) return Call(_cancelCallback);
    Close();
}

void MatchingPopup::SetCancelButtonEnabled(bool enabled) {
    const SceneObject button = GetChildren("Popup/CancelButton");
    if (const auto motion = button.GetComponent<ButtonMotion>()) motion->SetEnabled(enabled);
    // The mask cancels as the button does, so both are switched together; the back key isn't
    // touched here and is left to the owner.
    if (const auto touch = GetChildren("Mask").GetComponent<WidgetTouch>()) touch->SetEnabled(enabled);
    ReplaceSprite(button,
                  enabled ? WidgetCommonSprite::_redButton._spriteName : WidgetCommonSprite::_grayButton._spriteName);
    const WidgetCommonColor::Values& colors = enabled ? WidgetCommonColor::_redButton : WidgetCommonColor::_grayButton;
    ReplaceTextColor("Popup/CancelButton/Label", colors._textColor);
    ReplaceTextEffectColor("Popup/CancelButton/Label", colors._effectColor);
}

void MatchingPopup::PlayMatching() {
    ReplaceTextString("Popup/Title", "対戦相手が見つかりました！");
    ReplaceTextString("Popup/Message", "まもなくバトルが始まります");
    if (!_matchingAnim) return;
    // The end callback is set before the crossing starts and removes itself first, so that it
    // leads into the endless loop once and doesn't fire again for that loop.
    _matchingAnim->SetPlayEndCallback(Bind([this] {
        _matchingAnim->RemovePlayEndCallback();
        _matchingAnim->Play("", "MatchingLoop", "MatchingLoopEnd", Anim2DBase::kLoopInfinite);
    }));
    _matchingAnim->Play("", "Matching", "MatchingEnd", Anim2DBase::kAnimationNoLoop);
}

VELTRUNE_COMPONENT(MatchingPopup);

}  // namespace veltrune
