/*
 * Builds the popup that closes the home guide and the option popup of a tutorial battle. The
 * option popup holds two panels, Option and Skip, and shows one at a time. A request to skip
 * closes the Option panel, and CallbackClose then reads _state to decide which panel to open next
 * or whether the popup itself is finished. Closing the Skip panel leads back to Option, so only a
 * close from there ends the popup.
 */
#include "scenes/tutorial/tutorial_popups.h"

#include "battle/model/player/player_data.h"
#include "data/master/cosmetic_masters.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

// The local x at which the Skip panel waits out of view; 0 brings it into place.
constexpr float kSkipAwayX = 1500;
constexpr char kChapterPlaceholder[] = "<##CNUM##>";

}  // namespace

Ref<TutorialEndPopup> TutorialEndPopup::Create(Action callback) {
    const auto popup = WidgetManager::CreateTemplate<TutorialEndPopup>("UI/Common/TutorialEndPopup");
    if (!popup) return nullptr;
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    popup->SetCloseEndCallback(std::move(callback));
    popup->SetCloseButton();
    return popup;
}

Ref<TutorialBattleOptionPopup> TutorialBattleOptionPopup::Create(int chapterNum, uint32_t playerSkinId,
                                                                 uint32_t enemySkinId) {
    const auto popup = WidgetManager::CreateTemplate<TutorialBattleOptionPopup>(
        "UI/Scenes/BattleScene/Tutorial/TutorialBattleOptionPopup");
    // A template that cannot be created gives a null popup, which the caller has to expect.
    if (popup) popup->Init(chapterNum, playerSkinId, enemySkinId);
    return popup;
}

void TutorialBattleOptionPopup::Init(int chapterNum, uint32_t playerSkinId, uint32_t enemySkinId) {
    _state = State::kOption;
    _skipPopup = GetChildren("Skip");
    if (_skipPopup) _skipPopup.SetLocalPositionX(kSkipAwayX);

    // Without player data the name label keeps the text of the template.
    if (const auto player = PlayerData::GetPlayerData(PlayerCamp::kMy)) {
        ReplaceTextString("Option/User/Name/Value", player->GetPlayerName());
    }
    // enemySkinId must have a row in LeaderSkinMaster, because the result is used without a test.
    ReplaceTextString("Option/Enemy/Name/Value",
                      LeaderSkinMaster::Instance().GetValueFromPrimaryKey(enemySkinId)->_name);
    if (const auto mask = GetChildren<LeaderSkinMask>("Option/User/LeaderSkinMask")) mask->SetSkin(playerSkinId);
    if (const auto mask = GetChildren<LeaderSkinMask>("Option/Enemy/LeaderSkinMask")) mask->SetSkin(enemySkinId);
    ReplaceTextPlaceholder("Skip/Label", kChapterPlaceholder, fmt::to_string(chapterNum));

    SetButtonMotionAndCallback("Option/SkipButton", [this] { CallbackOptionSkip(); });
    SetButtonMotionAndCallback("Option/CloseButton", [this] { Close(); }, SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("Skip/SkipButton",
                               MyClickProcess::Callback([this](Action processEnd) { CallbackSkip(processEnd); }));
    SetButtonMotionAndCallback("Skip/CloseButton", [this] { Close(); }, SoundEffectDefine::kNegativeTouch);
    SetLayerAllChildren(LayerKind::kUI2);
}

void TutorialBattleOptionPopup::CallbackOptionSkip() {
    // Set before the panel closes, because CallbackClose picks the next panel from it. Until Skip
    // is open, kChange also makes Close ignore further taps.
    _state = State::kChange;
    ClosePanel("Option");
}

void TutorialBattleOptionPopup::Close() {
    switch (_state) {
        case State::kSkip: ClosePanel("Skip"); break;
        case State::kOption: PopupBase::Close(); break;
        case State::kChange: break;
    }
}

void TutorialBattleOptionPopup::CallbackClose() {
    switch (_state) {
        case State::kOption: PopupBase::CallbackClose(); break;
        // The confirmation was declined: the Skip panel goes back out of view before Option opens
        // in its place.
        case State::kSkip:
            if (_skipPopup) _skipPopup.SetLocalPositionX(kSkipAwayX);
            OpenPanel("Option");
            _state = State::kOption;
            break;
        case State::kChange:
            // The Option panel has gone, so the confirmation can take its place. Only now does
            // Close act on the Skip panel.
            if (_skipPopup) _skipPopup.SetLocalPositionX(0);
            OpenPanel("Skip");
            _state = State::kSkip;
            break;
    }
}

void TutorialBattleOptionPopup::CallbackSkip(Action processEnd) {
    // In the first lesson the click is released after a fixed wait; in the others processEnd is
    // not called here. GetNowProgress makes a replay of the first lesson count as well.
    if (TutorialManager::Instance().GetNowProgress() == TutorialProgress::kBattleFirst) {
        Delay(MyClickProcess::kProcessWait, processEnd);
    }
    // The lock may come free while the popup stays open: a second confirmation must not end the lesson again.
    CallOnce(_skipCallback);
}

VELTRUNE_COMPONENT(TutorialEndPopup);
VELTRUNE_COMPONENT(TutorialBattleOptionPopup);

}  // namespace veltrune
