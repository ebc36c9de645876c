/*
 * Sets up the lobby scene and routes its back key. ReplaceScene stores the battle kind before the
 * switch, and the view, the first-time help and the matching request then read that one shared
 * value. The back key is enabled only after the scene transition has finished.
 */
#include "online/matching/casual_battle_scene_manager.h"

#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "online/matching/casual_battle_scene_main_ui_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

constexpr int kHeaderDepth = 3;

}  // namespace

void CasualBattleSceneManager::ReplaceScene(BattleKind kind) {
    ResetBackKeyCallback();
    SetBattleKind(kind);
    SceneBase::ReplaceScene(kSceneName);
}

void CasualBattleSceneManager::CreateSceneLayout() {
    const auto view =
        WidgetManager::CreateTemplate<CasualBattleSceneMainUIManager>("UI/Scenes/CasualBattleScene/CasualBattleMainUI");
    // The kind and the start callback go in before `view` is kept as the plain widget
    // `_uiManager`, which no longer offers these setters.
    view->SetBattleKind(GetBattleKind());
    view->SetBattleStartCallabck(Bind([this](uint32_t deckId) { BattleStartCallback(deckId); }));
    _uiManager = view;
    Header::Create(kHeaderDepth);
    Footer::Create(FooterKind::kNone, kHeaderDepth);
}

void CasualBattleSceneManager::SceneTransitionFinish() {
    SceneBase::SceneTransitionFinish();
    TutorialManager::Instance().OpenTutorialDescriptionFirstTime(LobbyHelpOf(GetBattleKind()));
    SetBackKeyEnable(true);
}

void CasualBattleSceneManager::SceneAndroidBackKey() {
    if (!GetBackKeyEnable()) return CreateSystemWindow();
    // A callback on the stack, such as the waiting popup's cancel, takes the key first; home is
    // the fallback.
    if (!BackKeys().GoBack()) HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
}

VELTRUNE_COMPONENT(CasualBattleSceneManager);

}  // namespace veltrune
