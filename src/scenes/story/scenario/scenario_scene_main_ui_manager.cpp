#include "scenes/story/scenario/scenario_scene_main_ui_manager.h"

#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "framework/framework.h"
#include "framework/scene/scene_transition_manager.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "scenes/story/scenario/scenario_character.h"
#include "scenes/story/scenario/scenario_log_view.h"
#include "scenes/story/scenario/scenario_message_window.h"
#include "scenes/story/scenario/scenario_skip_popup.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

using ScenarioEffect::FadeColor;

void ScenarioSceneMainUIManager::Init(ScenarioData scenario, bool isTutorial) {
    _isTutorial = isTutorial;
    _messageWindow = GetChildren<ScenarioMessageWindow>("MainUI");
    _scenarioLogView = ScenarioLogView::Create();
    GetChildren("Fade").AddComponent<WidgetFade>();

    GetChildren<Button>("TouchArea")->onClick.Set(Bind(&ScenarioSceneMainUIManager::MessageTapped));
    SetButtonMotionAndCallback("MainUI/LogButton", Bind(&ScenarioSceneMainUIManager::OpenLog));
    SetButtonMotionAndCallback("MainUI/SkipButton", Bind(&ScenarioSceneMainUIManager::CallbackSkip));
    if (isTutorial && TutorialManager::Instance().IsSkipScenario()) {
        SetButtonEnabled("MainUI/SkipButton", false);
        ReplaceSpriteColor("MainUI/SkipButton", Color::Gray());
    }
    _script = StartRoutine(PlayScenario(std::move(scenario)));
}

void ScenarioSceneMainUIManager::OnDestroy() {
    for (const std::string& path : _loadTextureList) GameUtils::UnLoadTexture(path);
    Resources::UnloadUnused();
}

Routine ScenarioSceneMainUIManager::PlayScenario(ScenarioData scenario) {
    for (const ScenarioEffect::Command& command : scenario.GetSceneData()) {
        std::visit([this](const auto& effect) { Run(effect); }, command);
        while (_isHeld) co_await NextFrame();
    }
    co_await EndScenario(_onScenarioEndCallback);
}

Action ScenarioSceneMainUIManager::Hold() {
    _isHeld = true;
    return Bind([this] { _isHeld = false; });
}

Routine ScenarioSceneMainUIManager::EndScenario(Action callback) {
    _isEnded = true;
    // The callback changes the scene, which is ignored while this one is still fading in.
    while (SceneTransitionManager::Instance()->IsActive()) co_await NextFrame();
    Call(callback);
}

void ScenarioSceneMainUIManager::CallbackSkip() {
    if (_isEnded) return;
    _messageWindow->TextMassegeAnimationEnd();
    const auto popup = ScenarioSkipPopup::Create(_isTutorial);
    popup->SetSkipButtonCallback(Bind(&ScenarioSceneMainUIManager::SkipScenario));
    popup->Open();
}

void ScenarioSceneMainUIManager::SkipScenario() {
    if (_isEnded) return;
    _script.Stop();
    StartRoutine(EndScenario(_onScenarioSkipCallback ? _onScenarioSkipCallback : _onScenarioEndCallback));
}

void ScenarioSceneMainUIManager::OpenLog() {
    _messageWindow->TextMassegeAnimationEnd();
    _scenarioLogView->Open();
}

void ScenarioSceneMainUIManager::MessageTapped() {
    if (!_onMessageEnd) return;
    if (_messageWindow->IsTyping()) return _messageWindow->TextMassegeAnimationEnd();
    _messageWindow->StopTextStopAnimation();
    for (const auto& [id, character] : _characterList) character->ExecuteMessageEndCallbacks();
    CallOnce(_onMessageEnd);
}

Ref<ScenarioCharacter> ScenarioSceneMainUIManager::FindCharacter(int id) const {
    const auto found = _characterList.find(id);
    return found == _characterList.end() ? nullptr : found->second;
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::Wait& wait) { Delay(wait._time, Hold()); }

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::PlayAudio& audio) {
    SoundManager::Play(audio._sheet, audio._name, audio._soundKind);
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::SetBackground& background) {
    const std::string& path = _loadTextureList.emplace_back("Image/Background/Scenario/" + background._backgroundID);
    GetChildren<TextureWidget>("Contents/Background")->SetMainTexture(GameUtils::LoadTexture(path));
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::ScreenFade& fade) {
    ReplaceSprite("Fade", fade._color == FadeColor::kWhite ? "MaskWhite" : "Mask");
    const float cover = fade._movement == ScenarioEffect::Movement::kFadeIn ? 1 : 0;
    GetChildren<WidgetFade>("Fade")->Fade(1 - cover, cover, std::max(fade._time, 0.0f), Hold());
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::ScreenCurtainFade& fade) {
    if (!_curtainFadeSS) {
        _curtainFadeSS = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DFadeInOut>();
        _curtainFadeSS->SetAutoDestroy(false);
    }
    const bool isWhite = fade._color == FadeColor::kWhite;
    if (fade._movement == ScenarioEffect::Movement::kFadeIn) {
        return isWhite ? _curtainFadeSS->PlayFadeInWhite(Hold()) : _curtainFadeSS->PlayFadeInBlack(Hold());
    }
    const Action opened = Bind([this, goOn = Hold()] {
        std::exchange(_curtainFadeSS, nullptr)->DestroySceneObject();
        goOn();
    });
    isWhite ? _curtainFadeSS->PlayFadeOutWhite(opened) : _curtainFadeSS->PlayFadeOutBlack(opened);
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::ShakeScreen& shake) {
    StartRoutine(ShakeStage(shake, Hold()));
}

Routine ScenarioSceneMainUIManager::ShakeStage(ScenarioEffect::Shake shake, Action onFinish) {
    const SceneObject stage = GetChildren("Contents");
    co_await ShakeAnim(stage, shake);
    stage.SetLocalPosition(Vec3(0));
    onFinish();
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::PlayMessage& message) {
    const Ref<ScenarioCharacter> speaker = message._characterID == 0 ? nullptr : FindCharacter(message._characterID);
    for (const auto& [id, character] : _characterList) character->SetSpeaking(character == speaker);
    const std::string name = speaker && message._viewName.empty() ? speaker->GetCharacterName() : message._viewName;
    _scenarioLogView->CreateLogCell(name, message._message);
    _messageWindow->Type(name, message);
    _onMessageEnd = Hold();
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::Character& command) {
    Ref<ScenarioCharacter>& character = _characterList[command._id];
    if (!character) {
        character = WidgetManager::CreateTemplate<ScenarioCharacter>("UI/Scenes/ScenarioScene/ScenarioCharacter",
                                                                     GetChildren("Contents/CharacterField"));
    }
    character->Change(command);
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::CharacterMotion& motion) {
    if (const auto character = FindCharacter(motion._characterID)) character->PlayMotion(motion, Hold());
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::CharacterEmotion& emotion) {
    if (const auto character = FindCharacter(emotion._characterID)) character->PlayEmotion(emotion, Hold());
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::ClearCharacter& clear) {
    if (clear._characterIDs.empty()) {
        GetChildren("Contents/CharacterField")->DestroyChildren();
        return _characterList.clear();
    }
    for (const std::string& piece : Split(clear._characterIDs, ':')) {
        const std::optional<int> id = TryParse(piece);
        if (id && FindCharacter(*id)) _characterList.extract(*id).mapped()->DestroySceneObject();
    }
}

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::ClearMessage&) { _messageWindow->ClearMessage(); }

void ScenarioSceneMainUIManager::Run(const ScenarioEffect::ClearAll&) {
    Run(ScenarioEffect::ClearCharacter{});
    Run(ScenarioEffect::ClearMessage{});
}

VELTRUNE_COMPONENT(ScenarioSceneMainUIManager);

}  // namespace veltrune
