/*
 * Sets up the battle tab's single, tutorial and versus pages. Each Init passes its buttons, its
 * way back and an optional help topic to SetupPage, which ties the back key to the page being
 * open. The versus page also owns a season reward popup: it is made on opening, shown by a button,
 * and removed before the page may close.
 */
#include "scenes/home/battle/battle_pages.h"

#include "data/master/rank_master.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/widget/rank_icon.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/home/season_reward_popup.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

void BattleSubPage::SetupPage(const std::vector<std::string>& contents, Action callback,
                              std::optional<TutorialDescription> help) {
    HomeSceneMovementBase::Init(contents, 1);
    if (help) {
        SetButtonMotionAndCallback("DescriptionButton",
                                   [help] { TutorialManager::Instance().OpenTutorialDescription(*help); });
    }
    // Runs at each opening. The back key has to be set here and not once in Init, because closing
    // the page clears it.
    SetOnPageOpen([this, callback, help] {
        if (help) TutorialManager::Instance().OpenTutorialDescriptionFirstTime(*help);
        OnOpen();
        HomeSceneManager::SetBackKeyCallback(Bind([this, callback] { PageClose(callback); }));
    });
    // However the page is left, its back-key action goes with it.
    SetOnPageClose([] { HomeSceneManager::SetBackKeyCallback(nullptr); });
}

// Takes its own callback; the owner must pass the one given to Init if the button and the back key
// are to do the same.
void BattleSubPage::SetBackButtonCallback(Action callback) {
    SetButtonMotionAndCallback(
        "BackButton", [this, callback] { PageClose(callback); }, SoundEffectDefine::kNegativeTouch);
}

void BattleSingleUI::Init(Action callback) {
    SetupPage({"StoryButton", "PracticeButton", "TutorialButton"}, std::move(callback),
              TutorialDescription::kBattleSingle);
}

// Without a help topic, neither the description button nor the first-time description is set up.
void BattleTutorialUI::Init(Action callback) {
    SetupPage({"Ch1Button", "Ch2Button", "Ch3Button"}, std::move(callback), std::nullopt);
}

void BattleVersusUI::Init(Action callback) {
    SetupPage({"BG", "RankButton", "CasualButton", "PrivateButton"}, std::move(callback),
              TutorialDescription::kBattleMulti);
    SetButtonMotionAndCallback("BG/SeasonRewardButton", [this] { OpenSeasonPopup(); });
    RankLargeIcon::Create(UserRank::Instance().GetValue()->_rankId, 4, GetChildren("RankButton/RankIcon"));
    // The page's closing waits for the action given here, which DropSeasonPopup has to call.
    SetBeforePageClose([this](Action close) { DropSeasonPopup(std::move(close)); });
}

void BattleVersusUI::SetSeasonData() {
    const auto season = UserSeason::Instance().GetNowSeasonData();
    const auto next = SeasonRewardMaster::Instance().TryGetValue(season->_seasonNo, season->_level + 1);
    const uint32_t wins = season->_totalWinCnt;
    const uint32_t goal = next ? next->_totalWinCnt : 0;
    const std::string total = fmt::to_string(std::min(wins, kMaxSeasonWinsShown));
    // With 12 wins and a goal of 20 this shows 8. The min keeps the unsigned difference at 0 when
    // the wins are past the goal, and a missing next level shows dashes.
    const std::string left = goal == 0 ? "---" : fmt::to_string(goal - std::min(wins, goal));
    ReplaceTextString("BG/SeasonFrame/Label",
                      ReplaceAll(ReplaceAll(_kSeasontext, "<##TOTAL##>", total), "<##NEXT##>", left));
}

void BattleVersusUI::SetPrivateBattleInviteIcon(bool isInvite) {
    GetChildren("PrivateButton/InviteIcon").SetActive(isInvite);
}

void BattleVersusUI::OnOpen() {
    // Removes a popup left from an earlier opening, so that there is never a second one.
    if (_seasonPopup) _seasonPopup->DestroySceneObject();
    _seasonPopup = SeasonRewardPopup::Create(true);
    _seasonPopup->SetActive(false);
}

void BattleVersusUI::OpenSeasonPopup() {
    if (!_seasonPopup) return;
    HomeSceneManager::Current()->CanOpenProfile(false);
    // The popup is captured itself, so the callback does not depend on what _seasonPopup holds by
    // then. It is only hidden and can be opened again.
    _seasonPopup->SetCloseEndCallback([popup = _seasonPopup] {
        HomeSceneManager::Current()->CanOpenProfile(true);
        popup->SetActive(false);
    });
    _seasonPopup->SetActive(true);
    _seasonPopup->Open();
}

void BattleVersusUI::DropSeasonPopup(Action then) {
    // Emptying the member first means that OpenSeasonPopup does nothing from here on.
    const Ref<SeasonRewardPopup> popup = std::exchange(_seasonPopup, nullptr);
    const Action drop = [popup, then] {
        HomeSceneManager::Current()->CanOpenProfile(true);
        if (popup) popup->DestroySceneObject();
        Call(then);
    };
    if (!popup || !popup->IsOpen()) return drop();
    // Replaces the callback set by OpenSeasonPopup, which is why drop itself allows the profile
    // again. A popup that is not open would not report a close, so the line above runs drop
    // directly.
    popup->SetCloseEndCallback(drop);
    popup->Close();
}

VELTRUNE_COMPONENT(BattleSingleUI);
VELTRUNE_COMPONENT(BattleTutorialUI);
VELTRUNE_COMPONENT(BattleVersusUI);

}  // namespace veltrune
