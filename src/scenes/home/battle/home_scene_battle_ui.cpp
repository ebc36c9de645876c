/*
 * Holds the battle tab together: it sets up four pages, shows the one `_viewKind` selects and
 * wires their buttons to other pages or to battle scenes. Moving between pages takes two steps, as
 * the old page closes and its callback then calls `OpenPage` for the new one. `PageClose` always
 * resets the tab to its main page. `Init` must run before the other instance methods, because it
 * fills the page list and the references they use.
 */
#include "scenes/home/battle/home_scene_battle_ui.h"

#include "data/data_manager.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "online/matching/casual_battle_scene_manager.h"
#include "scenes/home/battle/banner_controller.h"
#include "scenes/home/battle/battle_pages.h"
#include "scenes/home/battle/battle_top_ui.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/home/private/home_scene_private_battle_popup.h"
#include "scenes/story/practice_scene_manager.h"
#include "scenes/story/story_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

constexpr uint32_t kSeasonHelpId = 16;

// The same action goes in twice: `Init` takes it for the back key, `SetBackButtonCallback` for the
// button on the screen.
template <class Page>
Ref<Page> SetUpPage(const SceneObject& object, const Action& goBack) {
    const Ref<Page> page = object->GetOrAddComponent<Page>();
    page->Init(goBack);
    page->SetBackButtonCallback(goBack);
    return page;
}

}  // namespace

void HomeSceneBattleUI::Init(ViewKind viewKind) {
    // `kPrivateBattle` has no page of its own. Its value is 4, while the list ends at index 3, so
    // keeping it would make `Page` throw.
    _viewKind = viewKind == ViewKind::kPrivateBattle ? ViewKind::kVersus : viewKind;
    _topUI = GetChildren("TopUI")->GetOrAddComponent<BattleTopUI>();
    _topUI->Init(Bind(&HomeSceneBattleUI::SingleButtonCallback), Bind(&HomeSceneBattleUI::VersusButtonCallback));
    // The order must follow `ViewKind`, whose value is the index: main 0, single 1, versus 2,
    // tutorial 3.
    _pageLayoutList = {&*_topUI, SetUpSinglePage(), SetUpVersusPage(), SetUpTutorialPage()};
    if (viewKind == ViewKind::kPrivateBattle) PrivateButtonCallback();
    AddComponent<BannerController>()->Setup();
}

HomeSceneUIBase* HomeSceneBattleUI::SetUpVersusPage() {
    _versusUI = SetUpPage<BattleVersusUI>(GetChildren("VersusUI"), Bind(&HomeSceneBattleUI::BackToMainButtonCallback));
    _versusUI->SetSeasonData();
    // Ranked and casual battles replace the whole scene, so no page is closed first.
    SetButtonMotionAndCallback("VersusUI/RankButton", &HomeSceneBattleUI::RankButtonCallback);
    SetButtonMotionAndCallback("VersusUI/CasualButton", &HomeSceneBattleUI::CasualButtonCallback);
    SetButtonMotionAndCallback("VersusUI/PrivateButton", Bind(&HomeSceneBattleUI::PrivateButtonCallback));
    SetButtonMotionAndCallback("VersusUI/BG/SeasonHelpButton", Bind([this] {
                                   // Ignores taps while the page is still opening or already
                                   // closing.
                                   if (!IsOpened()) return;
                                   CommonWebView::CreateAsHelp(DataManager::Instance().GetUUID(), kSeasonHelpId);
                               }));
    return &*_versusUI;
}

HomeSceneUIBase* HomeSceneBattleUI::SetUpSinglePage() {
    const auto page =
        SetUpPage<BattleSingleUI>(GetChildren("SingleUI"), Bind(&HomeSceneBattleUI::BackToMainButtonCallback));
    SetButtonMotionAndCallback("SingleUI/StoryButton", &HomeSceneBattleUI::StoryButtonCallback);
    SetButtonMotionAndCallback("SingleUI/PracticeButton", &HomeSceneBattleUI::PracticeButtonCallback);
    SetButtonMotionAndCallback("SingleUI/TutorialButton", Bind(&HomeSceneBattleUI::TutorialButtonCallback));
    return &*page;
}

HomeSceneUIBase* HomeSceneBattleUI::SetUpTutorialPage() {
    using enum TutorialProgress;
    const auto page =
        SetUpPage<BattleTutorialUI>(GetChildren("TutorialUI"), Bind(&HomeSceneBattleUI::BackToSingleButtonCallback));
    int chapter = 0;
    for (const TutorialProgress battle : {kBattleFirst, kBattleSecond, kBattleThird}) {
        // The number is raised before use, so the first battle gets "Ch1Button" and the third
        // "Ch3Button". Each lambda copies its own `battle`, as the loop variable is gone when the
        // button is tapped.
        SetButtonMotionAndCallback(fmt::format("TutorialUI/Ch{}Button", ++chapter),
                                   [battle] { TutorialManager::Instance().GotoTutorialScene(true, battle); });
    }
    return &*page;
}

// Runs when the top page has closed. `BattleButtonView` is the counterpart of the
// `BattleButtonHide` call made when the main page opens.
void HomeSceneBattleUI::SingleButtonCallback() {
    HomeSceneMainUIManager::BattleButtonView();
    OpenPage(ViewKind::kSingle);
}

void HomeSceneBattleUI::VersusButtonCallback() {
    HomeSceneMainUIManager::BattleButtonView();
    OpenPage(ViewKind::kVersus);
}

void HomeSceneBattleUI::BackToMainButtonCallback() { OpenPage(ViewKind::kMain); }
void HomeSceneBattleUI::BackToSingleButtonCallback() { OpenPage(ViewKind::kSingle); }

void HomeSceneBattleUI::RankButtonCallback() { CasualBattleSceneManager::ReplaceScene(BattleKind::kRank); }
void HomeSceneBattleUI::CasualButtonCallback() { CasualBattleSceneManager::ReplaceScene(BattleKind::kCasual); }
void HomeSceneBattleUI::StoryButtonCallback() { StorySceneManager::ReplaceScene(); }
void HomeSceneBattleUI::PracticeButtonCallback() { PracticeSceneManager::ReplaceScene(); }

// Nothing has closed the single page at this point, so it is closed here first. `PageClose` sets
// the view to main, and `OpenPage` then changes it to the tutorial.
void HomeSceneBattleUI::TutorialButtonCallback() { PageClose(Bind(&HomeSceneBattleUI::OpenPage, ViewKind::kTutorial)); }

void HomeSceneBattleUI::OpenPage(ViewKind viewKind) {
    _viewKind = viewKind;
    PageOpen();
}

void HomeSceneBattleUI::PageOpen() {
    SetActive(true);
    Page().PageOpen();
    // The sub-pages leave the main UI's battle button and the sub view as they are.
    if (!IsMainView()) return;
    HomeSceneMainUIManager::BattleButtonHide();
    _subViewKind = SubViewKind::knone;
}

void HomeSceneBattleUI::PageClose(Action callback) {
    const Action close = Bind([this, callback] {
        // The page is fetched before `_viewKind` changes, because `Page` looks it up by that
        // value: coming from versus, index 2 would otherwise turn into 0 and the top page would be
        // closed instead. The reset in turn comes before the page closes, since the callback may
        // choose a new view that must not be overwritten.
        HomeSceneUIBase& page = Page();
        _viewKind = ViewKind::kMain;
        page.PageClose(callback);
    });
    if (!_privateBattlePopup) return close();
    // The private-battle popup goes first, and the page closes once it has gone.
    _privateBattlePopup->SetCloseEndCallback(close);
    _privateBattlePopup->Close();
}

void HomeSceneBattleUI::SetBattleUISubViewKind(SubViewKind subViewKind) {
    const SceneObject tab = Object::FindInScene("UI Root/BattleUI");
    // Does nothing when the battle tab is not in the current scene.
    if (!tab) return;
    if (const auto battleUI = tab.GetComponent<HomeSceneBattleUI>()) battleUI->SetSubViewKind(subViewKind);
}

// Also called by `Init` when the tab is to start with this popup.
void HomeSceneBattleUI::PrivateButtonCallback() {
    _privateBattlePopup = HomeScenePrivateBattlePopup::Create();
    _privateBattlePopup->Open();
}

void HomeSceneBattleUI::PrivateBattleInviteCheck() {
    // The answer comes through a callback, and the marks stay unchanged until then.
    UserBattle::Instance().IsPrivateBattleInviteRequest(Bind([this](bool is) { SetPrivateBattleInviteIcon(is); }));
}

// Keeps the mark alike in three places: the top page, the versus page and the main UI.
void HomeSceneBattleUI::SetPrivateBattleInviteIcon(bool isInvite) {
    _topUI->SetPrivateBattleInviteIcon(isInvite);
    _versusUI->SetPrivateBattleInviteIcon(isInvite);
    HomeSceneMainUIManager::SetPrivateBattleInviteIcon(isInvite);
}

VELTRUNE_COMPONENT(HomeSceneBattleUI);

}  // namespace veltrune
