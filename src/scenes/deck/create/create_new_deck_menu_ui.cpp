/*
 * Shows the deck book's ways to a new deck, plus a cancel button, and slides or fades them in and
 * out. Setup and SetReturnButtonCallback wire the buttons, while PageOpen and PageClose run the
 * animation and set or clear the back key's action. _isOpened is true only from the end of the
 * opening animation to the start of a close, and the return button, the cancel button and the back
 * key all check it.
 */
#include "scenes/deck/create/create_new_deck_menu_ui.h"

#include "engine/ui/ui_tweens.h"
#include "framework/framework.h"
#include "framework/widget/header.h"
#include "scenes/deck/book/deck_code_popups.h"
#include "scenes/deck/create/create_new_deck_scene_manager.h"
#include "scenes/deck/create/deck_copy_scene_manager.h"
#include "scenes/deck/deck_main_scene_manager.h"

namespace veltrune {

void CreateNewDeckMenuUI::Setup() {
    Header::SetTitlePosition(GetChildren("ReturnButton"));
    SetButtonMotionAndCallback("CreateNewButton", Action([] { CreateNewDeckSceneManager::ReplaceScene(false); }));
    SetButtonMotionAndCallback("AutoCreateButton", Action([] { CreateNewDeckSceneManager::ReplaceScene(true); }));
    SetButtonMotionAndCallback("CodeInputButton", Action([] { DeckCodeInputPopup::Create(); }));
    SetButtonMotionAndCallback("CopyButton", Action([] { DeckCopySceneManager::ReplaceScene(); }));
}

// The two buttons hold their own copy of the callback, while the back key reads _callback when it
// is pressed, so both are set here together.
void CreateNewDeckMenuUI::SetReturnButtonCallback(Action callback) {
    _callback = callback;
    const Action close = Bind([this, callback] {
        if (_isOpened) PageClose(PageAnimationKind::kSlide, callback);
    });
    SetButtonMotionAndCallback("ReturnButton", close, SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("CancelButton", close);
}

void CreateNewDeckMenuUI::PageOpen(PageAnimationKind kind) {
    SetActive(true);
    GetChildren("ReturnButton").SetActive(true);
    // Stays false until the last button has arrived, so a return during the animation does
    // nothing.
    _isOpened = false;
    AnimationButtons(true, kind, Bind([this] { _isOpened = true; }));
    DeckMainSceneManager::SetBackKeyCallback(Bind([this] {
        if (_isOpened) PageClose(PageAnimationKind::kSlide, _callback);
    }));
}

void CreateNewDeckMenuUI::PageClose(PageAnimationKind kind, Action callback) {
    _isOpened = false;
    GetChildren("ReturnButton").SetActive(false);
    AnimationButtons(false, kind, Bind([this, callback] {
                         // The page is hidden before the callback runs, so whatever that opens
                         // comes up with this page already gone.
                         SetActive(false);
                         Call(callback);
                     }));
    DeckMainSceneManager::SetBackKeyCallback(nullptr);
}

void CreateNewDeckMenuUI::AnimationButtons(bool openFlg, PageAnimationKind kind, Action onFinish) {
    for (size_t i = 0; i < _buttonList.size(); ++i) {
        const SceneObject button = GetChildren(_buttonList[i]);
        const Vec3 place = button.GetLocalPosition();
        // Counts from 1, so the buttons start in turn: the first waits one start delay, the fifth
        // waits five. All take equally long, so the last in the list also ends last and carries
        // onFinish.
        const float order = static_cast<float>(i + 1);
        const bool isLast = i + 1 == _buttonList.size();
        if (kind == PageAnimationKind::kSlide) {
            // A fade-out leaves the buttons transparent, so a slide first puts alpha back to 1.
            TweenAlpha::Begin(*button, 0, 1.f, 1.f);
            button->RemoveComponents<TweenPosition>();
            const Vec3 from(openFlg ? kSlideInPosX : 0, place.y, place.z);
            const Vec3 to(openFlg ? 0 : kSlideOutPosX, place.y, place.z);
            const auto slide = TweenPosition::Begin(*button, kSlideDuration, from, to);
            slide->SetDelay(order * kSlideStartDelay);
            if (isLast) slide->onFinished.Set(onFinish);
        } else if (kind == PageAnimationKind::kFade) {
            // A fade changes only alpha, so x is set to its resting 0 in case a slide left the
            // button off to the side.
            button.SetLocalPosition(0, place.y, place.z);
            const auto fade = TweenAlpha::Begin(*button, kFadeDuration, openFlg ? 0.f : 1.f, openFlg ? 1.f : 0.f);
            fade->SetDelay(order * kFadeStartDelay);
            if (isLast) fade->onFinished.Set(onFinish);
        }
    }
}

VELTRUNE_COMPONENT(CreateNewDeckMenuUI);

}  // namespace veltrune
