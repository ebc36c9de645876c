#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/scenario/scenario_data.h"

namespace veltrune {

class Anim2DFadeInOut;
class ScenarioCharacter;
class ScenarioLogView;
class ScenarioMessageWindow;

/// The stage of a scenario, and the player that runs a script's commands on it.
class ScenarioSceneMainUIManager : public SceneMainUIBase {
public:
    void SetScenarioEndCallback(Action callback) { _onScenarioEndCallback = std::move(callback); }
    void SetScenarioSkipCallback(Action callback) { _onScenarioSkipCallback = std::move(callback); }
    /// Starts the script.
    void Init(ScenarioData scenario, bool isTutorial);
    /// Asks whether to skip.
    void CallbackSkip();

    void OnDestroy() override;

private:
    /// Leaves the stage on its own sorting layer, below the curtain and the emotion balloons.
    bool Init() override { return true; }

    Routine PlayScenario(ScenarioData scenario);
    /// Holds the script at the running command until `NextScenario`.
    Action Hold();
    /// Lets the script go on from the command that held it.
    void NextScenario() { _isHeld = false; }
    void SkipScenario();
    Routine EndScenario(Action callback);
    void MessageTapped();
    void OpenLog();
    Ref<ScenarioCharacter> FindCharacter(int id) const;

    // One handler for each kind of command.
    void WaitScenario(const ScenarioEffect::Wait& wait);
    void PlayAudio(const ScenarioEffect::PlayAudio& audio);
    void SetBackground(const ScenarioEffect::SetBackground& background);
    void ScreenFade(const ScenarioEffect::ScreenFade& fade);
    void ScreenCurtainFade(const ScenarioEffect::ScreenCurtainFade& fade);
    Routine ShakeScreen(ScenarioEffect::Shake shake);
    void PlayMessage(const ScenarioEffect::PlayMessage& message);
    void CharacterCtrl(const ScenarioEffect::Character& command);
    void CharacterMotion(const ScenarioEffect::CharacterMotion& motion);
    void CharacterEmotion(const ScenarioEffect::CharacterEmotion& emotion);
    /// `characterIDs` joined by ":"; empty clears everybody.
    void ClearCharacter(const std::string& characterIDs);
    void ClearMessage();

    std::map<int, Ref<ScenarioCharacter>> _characterList;
    std::vector<std::string> _loadTextureList;
    Ref<Anim2DFadeInOut> _curtainFadeSS;
    Ref<ScenarioMessageWindow> _messageWindow;
    Ref<ScenarioLogView> _scenarioLogView;

    RoutineHandle _script;
    bool _isHeld = false;
    bool _isEnded = false;
    /// Set while a message waits to be read.
    Action _onMessageEnd;

    Action _onScenarioEndCallback;
    Action _onScenarioSkipCallback;
    bool _isTutorial = false;
};

}  // namespace veltrune
