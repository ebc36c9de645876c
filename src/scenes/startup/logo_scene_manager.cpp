/*
 * Fades the logos in and out one after the other, then moves on to the title scene. The UI drives
 * itself through the end callbacks of its fades and a delay, with `_index` as the logo whose turn
 * it is. The scene asks on each update whether the end is reached, and turns touches into skips.
 */
#include "scenes/startup/logo_scene_manager.h"

#include "framework/framework.h"
#include "net/http_manager.h"
#include "scenes/startup/title_scene_manager.h"

namespace veltrune {

bool LogoSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    // The order here is the order on screen. Each logo stays inactive until StartFadeIn reaches
    // it.
    for (const char* name : {"Fade1", "Fade2"}) {
        const SceneObject logo = GetChildren(name);
        _fadeList.push_back(logo.AddComponent<WidgetFade>());
        logo.SetActive(false);
    }
    StartFadeIn();
    return true;
}

void LogoSceneMainUIManager::StartFadeIn() {
    _state = State::kFadeIn;
    _fadeList[_index]->GetObject().SetActive(true);
    _fadeList[_index]->FadeIn(kFadeDuration, Bind([this] {
                                  _state = State::kWait;
                                  // The hold lasts as long as a fade, so an unskipped logo takes
                                  // 1.5 in, 1.5 held and 1.5 out, 4.5 in all.
                                  DelayMethod([this] { StartFadeOut(); }, kFadeDuration);
                              }));
}

void LogoSceneMainUIManager::StartFadeOut() {
    _state = State::kFadeOut;
    _fadeList[_index]->FadeOut(kFadeDuration, Bind([this] {
                                   // After the first logo the index becomes 1, below 2, and the
                                   // next fade starts; after the second it is 2 and the state
                                   // ends.
                                   if (++_index < _fadeList.size()) return StartFadeIn();
                                   _state = State::kEnd;
                               }));
}

void LogoSceneMainUIManager::skip() {
    // At kEnd the index lies past the list, so this test also guards the access.
    if (_state == State::kFadeIn || _state == State::kFadeOut) _fadeList[_index]->Skip();
}

void LogoSceneManager::SceneInitRequest() { HttpManager::ForgetFailure(); }

void LogoSceneManager::CreateSceneLayout() {
    _uiManager = WidgetManager::CreateTemplate<LogoSceneMainUIManager>("UI/Scenes/LogoScene/LogoScene");
    SetIsTouchActive(true);
}

void LogoSceneManager::SceneTransitionFinish() { SoundManager::Stop(SoundKind::kBGM); }

void LogoSceneManager::SceneUpdate() {
    if (_uiManager->IsEnd()) TitleSceneManager::ReplaceScene();
}

VELTRUNE_COMPONENT(LogoSceneMainUIManager);
VELTRUNE_COMPONENT(LogoSceneManager);

}  // namespace veltrune
