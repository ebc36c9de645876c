/*
 * Runs a scenario on its stage: a routine takes the commands in order and hands each to the method
 * that carries it out. A command that takes time calls `Hold`, and the routine then waits until
 * the action it got back is called, by a timer, an animation or the player's tap; other commands
 * follow one another without a pause. Taps, the log and the skip button act beside this routine.
 * Reaching the end and skipping both lead to `EndScenario`, which calls the owner's callback.
 */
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
    // Started last, since the commands use the window, the log and the fade set up above.
    _script = StartRoutine(PlayScenario(std::move(scenario)));
}

void ScenarioSceneMainUIManager::OnDestroy() {
    // `SetBackground` adds a path at each load, repeats included, so each load is matched by one
    // unload.
    for (const std::string& path : _loadTextureList) GameUtils::UnLoadTexture(path);
    Resources::UnloadUnused();
}

// The scenario is taken by value: it then lives in the coroutine, and the commands stay valid
// while it is suspended.
Routine ScenarioSceneMainUIManager::PlayScenario(ScenarioData scenario) {
    const auto run = ScenarioEffect::Dispatch{
        [this](const ScenarioEffect::Wait& wait) { WaitScenario(wait); },
        [this](const ScenarioEffect::PlayAudio& audio) { PlayAudio(audio); },
        [this](const ScenarioEffect::SetBackground& background) { SetBackground(background); },
        [this](const ScenarioEffect::ScreenFade& fade) { ScreenFade(fade); },
        [this](const ScenarioEffect::ScreenCurtainFade& fade) { ScreenCurtainFade(fade); },
        [this](const ScenarioEffect::ShakeScreen& shake) {
            // This action is not passed on, because the `ShakeScreen` routine releases the script
            // itself.
            Hold();
            StartRoutine(ShakeScreen(shake));
        },
        [this](const ScenarioEffect::PlayMessage& message) { PlayMessage(message); },
        [this](const ScenarioEffect::Character& character) { CharacterCtrl(character); },
        [this](const ScenarioEffect::CharacterMotion& motion) { CharacterMotion(motion); },
        [this](const ScenarioEffect::CharacterEmotion& emotion) { CharacterEmotion(emotion); },
        [this](const ScenarioEffect::ClearCharacter& clear) { ClearCharacter(clear._characterIDs); },
        [this](const ScenarioEffect::ClearMessage&) { ClearMessage(); },
        [this](const ScenarioEffect::ClearAll&) {
            ClearCharacter("");
            ClearMessage();
        },
    };
    for (const ScenarioEffect::Command& command : scenario.GetSceneData()) {
        std::visit(run, command);
        while (_isHeld) co_await NextFrame();
    }
    co_await EndScenario(_onScenarioEndCallback);
}

// Call it before the work starts, or as an argument of the call that starts it. The flag is then
// set before the action can run, and work that finishes at once releases the script again without
// costing a frame.
Action ScenarioSceneMainUIManager::Hold() {
    _isHeld = true;
    return Bind(&ScenarioSceneMainUIManager::NextScenario);
}

Routine ScenarioSceneMainUIManager::EndScenario(Action callback) {
    // Set before the wait, so that a skip during the scene's fade-in cannot start a second ending.
    _isEnded = true;
    // The callback changes the scene, which is ignored while this one is still fading in.
    while (SceneTransitionManager::Instance()->IsActive()) co_await NextFrame();
    Call(callback);
}

void ScenarioSceneMainUIManager::CallbackSkip() {
    if (_isEnded) return;
    // The message is completed first, so that no text goes on typing behind the popup.
    _messageWindow->TextMassegeAnimationEnd();
    const auto popup = ScenarioSkipPopup::Create(_isTutorial);
    popup->SetSkipButtonCallback(Bind(&ScenarioSceneMainUIManager::SkipScenario));
    popup->Open();
}

void ScenarioSceneMainUIManager::SkipScenario() {
    // Asked again here, because the script may have reached its end while the popup was open.
    if (_isEnded) return;
    // Stopped first, or the script would go on with its commands beside the ending. Without a skip
    // callback, skipping counts as a normal end.
    _script.Stop();
    StartRoutine(EndScenario(_onScenarioSkipCallback ? _onScenarioSkipCallback : _onScenarioEndCallback));
}

void ScenarioSceneMainUIManager::OpenLog() {
    _messageWindow->TextMassegeAnimationEnd();
    _scenarioLogView->Open();
}

// A message takes two taps if it is still typing: the first shows the whole text, the second goes
// on. While no message waits for a tap, as during a fade or a wait, taps do nothing.
void ScenarioSceneMainUIManager::MessageTapped() {
    if (!_onMessageEnd) return;
    if (_messageWindow->IsTyping()) return _messageWindow->TextMassegeAnimationEnd();
    _messageWindow->StopTextStopAnimation();
    // Effects that ran beside this message are settled before the script is released, so the next
    // command finds the characters in their final state.
    for (const auto& [id, character] : _characterList) character->ExecuteMessageEndCallbacks();
    CallOnce(_onMessageEnd);
}

// Null for an unknown id. Unlike `operator[]`, this lookup leaves no empty entry in the map, which
// the loops over the characters would trip on.
Ref<ScenarioCharacter> ScenarioSceneMainUIManager::FindCharacter(int id) const {
    const auto found = _characterList.find(id);
    return found == _characterList.end() ? nullptr : found->second;
}

void ScenarioSceneMainUIManager::WaitScenario(const ScenarioEffect::Wait& wait) { Delay(wait._time, Hold()); }

void ScenarioSceneMainUIManager::PlayAudio(const ScenarioEffect::PlayAudio& audio) {
    SoundManager::Play(audio._sheet, audio._name, audio._soundKind);
}

void ScenarioSceneMainUIManager::SetBackground(const ScenarioEffect::SetBackground& background) {
    const std::string& path = _loadTextureList.emplace_back("Image/Background/Scenario/" + background._backgroundID);
    GetChildren<TextureWidget>("Contents/Background")->SetMainTexture(GameUtils::LoadTexture(path));
}

void ScenarioSceneMainUIManager::ScreenFade(const ScenarioEffect::ScreenFade& fade) {
    ReplaceSprite("Fade", fade._color == FadeColor::kWhite ? "MaskWhite" : "Mask");
    // The value is the opacity of the colour at the end: fading in goes from 0 to 1 and hides the
    // stage, fading out from 1 to 0 and shows it. A negative time counts as 0.
    const float cover = fade._movement == ScenarioEffect::Movement::kFadeIn ? 1 : 0;
    GetChildren<WidgetFade>("Fade")->Fade(1 - cover, cover, std::max(fade._time, 0.0f), Hold());
}

void ScenarioSceneMainUIManager::ScreenCurtainFade(const ScenarioEffect::ScreenCurtainFade& fade) {
    if (!_curtainFadeSS) {
        _curtainFadeSS = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DFadeInOut>();
        // The curtain must outlive its own animation: after a fade-in it goes on covering the
        // stage, until a later fade-out removes it.
        _curtainFadeSS->SetAutoDestroy(false);
    }
    const bool isWhite = fade._color == FadeColor::kWhite;
    if (fade._movement == ScenarioEffect::Movement::kFadeIn) {
        return isWhite ? _curtainFadeSS->PlayFadeInWhite(Hold()) : _curtainFadeSS->PlayFadeInBlack(Hold());
    }
    // `Hold` runs here, when the lambda is built, and not when the curtain has opened. The member
    // is emptied as the curtain is destroyed, so the next curtain fade creates a new one.
    const Action opened = Bind([this, goOn = Hold()] {
        std::exchange(_curtainFadeSS, nullptr)->DestroySceneObject();
        goOn();
    });
    isWhite ? _curtainFadeSS->PlayFadeOutWhite(opened) : _curtainFadeSS->PlayFadeOutBlack(opened);
}

Routine ScenarioSceneMainUIManager::ShakeScreen(ScenarioEffect::Shake shake) {
    const SceneObject stage = GetChildren("Contents");
    co_await ShakeAnim(stage, shake);
    // A shake of a single swing does not return by itself, so the stage is put back at its origin
    // here.
    stage.SetLocalPosition(Vec3(0));
    NextScenario();
}

void ScenarioSceneMainUIManager::PlayMessage(const ScenarioEffect::PlayMessage& message) {
    const Ref<ScenarioCharacter> speaker = message._characterID == 0 ? nullptr : FindCharacter(message._characterID);
    for (const auto& [id, character] : _characterList) character->SetSpeaking(character == speaker);
    const std::string name = speaker && message._viewName.empty() ? speaker->GetCharacterName() : message._viewName;
    _scenarioLogView->CreateLogCell(name, message._message);
    _messageWindow->Type(name, message);
    _onMessageEnd = Hold();
}

void ScenarioSceneMainUIManager::CharacterCtrl(const ScenarioEffect::Character& command) {
    // A new id gets a null entry, and the reference lets the created figure fill it; a known id
    // gives the figure to change.
    Ref<ScenarioCharacter>& character = _characterList[command._id];
    if (!character) {
        character = WidgetManager::CreateTemplate<ScenarioCharacter>("UI/Scenes/ScenarioScene/ScenarioCharacter",
                                                                     GetChildren("Contents/CharacterField"));
    }
    // An empty text keeps what the character has.
    if (!command._name.empty()) character->SetCharacterName(command._name);
    if (!command._skinID.empty()) character->SetSkinID(command._skinID);
    if (!command._expression.empty()) character->SetExpression(command._expression);
    // Skin and expression show only through `SetTexture`, so it comes after both and the picture
    // changes once.
    if (!command._skinID.empty() || !command._expression.empty()) character->SetTexture();
    character->SetArea(command._area);
    character->SetDirection(command._direction);
}

void ScenarioSceneMainUIManager::CharacterMotion(const ScenarioEffect::CharacterMotion& motion) {
    // `Hold` is called only if the character exists; otherwise nothing would release the script,
    // and it would stand still.
    if (const auto character = FindCharacter(motion._characterID)) character->PlayMotion(motion, Hold());
}

void ScenarioSceneMainUIManager::CharacterEmotion(const ScenarioEffect::CharacterEmotion& emotion) {
    if (const auto character = FindCharacter(emotion._characterID)) character->PlayEmotion(emotion, Hold());
}

// An empty text clears the whole field. Otherwise "3:7" removes characters 3 and 7, and pieces
// that are no number or name nobody are passed over.
void ScenarioSceneMainUIManager::ClearCharacter(const std::string& characterIDs) {
    if (characterIDs.empty()) {
        GetChildren("Contents/CharacterField")->DestroyChildren();
        return _characterList.clear();
    }
    for (const std::string& piece : Split(characterIDs, ':')) {
        const std::optional<int> id = TryParse(piece);
        // The entry leaves the map along with its figure, so a repeated id, as in "3:3", finds
        // nothing the second time.
        if (id && FindCharacter(*id)) _characterList.extract(*id).mapped()->DestroySceneObject();
    }
}

void ScenarioSceneMainUIManager::ClearMessage() { _messageWindow->ClearMessage(); }

VELTRUNE_COMPONENT(ScenarioSceneMainUIManager);

}  // namespace veltrune
