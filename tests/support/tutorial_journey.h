#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scenes.h"
#include "framework/scene/scene_base.h"
#include "scenes/tutorial/home/tutorial_home_scene_manager.h"
#include "support/ui_driver.h"

namespace veltrune {

/// Plays the tutorial's road by touch: scenarios, lessons and the home guide, on to the home screen.
class TutorialJourney {
public:
    static constexpr char kNavigatorMask[] = "Navigation/Mask";
    static constexpr char kNavigatorLabel[] = "Navigation/NavigationWindow/Message/Label";
    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";

    explicit TutorialJourney(UiDriver& driver) : _driver(driver) {}

    /// How a lesson is passed on the way; by default it is skipped.
    void SetLessonPlayer(std::function<void()> playLesson) { _playLesson = std::move(playLesson); }

    /// From the title's name entry.
    void EnterName(const std::string& name) {
        _driver.WaitScene("TitleScene");
        _driver.Tap("TouchField");
        _driver.Fill("Popup/InputFrame", name);
        _driver.Tap("PlayerNameInputPopup/Popup/OKButton");
        _driver.Tap("PlayerNameCheckPopup/Popup/OKButton");
    }

    /// Taps one scenario through to its end.
    void ReadScenario() { ReadScenario(WaitNewScenario()); }
    void ReadScenario(Ref<SceneBase> scenario) {
        const auto isOver = [&] { return SceneBase::GetInstance() != scenario || UiDriver::CanTap(kDownload); };
        for (int taps = 0; taps < 300 && !isOver(); ++taps) {
            if (UiDriver::CanTap("TouchArea") && !SceneBase::IsClickLocked()) {
                if (taps == 3) _driver.Snap("scenario");
                _driver.TapAt({0, 0});
            } else {
                _driver.Frames(1);
            }
        }
        _driver.WaitUntil(isOver, "the end of the scenario");
    }

    void SkipScenario() {
        WaitNewScenario();
        _driver.Tap("MainUI/SkipButton");
        _driver.Tap("ScenarioSkipPopup/Popup/SkipButton");
        _driver.WaitUntil(
            [] { return Scenes::CurrentName() != "ScenarioScene" || !UiDriver::Find("ScenarioSkipPopup"); },
            "the skip");
    }

    /// Taps every line of the home guide and closes its last popup. `onLine` sees each line typed whole, by its
    /// number from 1, before it is tapped away. Gives the lines as they were shown.
    std::vector<std::string> FollowHomeGuide(const std::function<void(int, const std::string&)>& onLine = nullptr) {
        std::vector<std::string> lines;
        _driver.WaitScene("TutorialHomeScene");
        const auto isWaiting = [] {
            const auto scene = SceneBase::GetInstance().As<TutorialHomeSceneManager>();
            const NavigationEvent* event = scene ? scene->GetNavigationEvent() : nullptr;
            return event && event->GetMessageState() == NavigationEvent::MessageState::kTouchWait;
        };
        for (int frame = 0; frame < 20000 && !UiDriver::Find("TutorialEndPopup"); ++frame) {
            if (!UiDriver::CanTap(kNavigatorMask)) {
                _driver.Frames(1);
                continue;
            }
            // A tap on a line that is still being typed shows it whole.
            if (!isWaiting()) _driver.Tap(kNavigatorMask);
            _driver.WaitUntil(isWaiting, "a whole line");
            lines.push_back(UiDriver::Text(kNavigatorLabel));
            if (onLine) onLine(static_cast<int>(lines.size()), lines.back());
            _driver.Tap(kNavigatorMask);
            _driver.WaitUntil([&] { return !isWaiting(); }, "the next line");
        }
        _driver.Tap("TutorialEndPopup/Popup/CloseButton");
        return lines;
    }

    /// Accepts the downloads, and plays scenarios and lessons through, until the home guide begins.
    void GoOnToHomeGuide() {
        while (true) {
            _driver.WaitUntil(
                [] {
                    const std::string& scene = Scenes::CurrentName();
                    return scene == "TutorialHomeScene" || scene == "ScenarioScene" || scene == "HomeScene" ||
                           scene == "TutorialBattleScene" || UiDriver::CanTap(kDownload);
                },
                "the next step of the tutorial");
            const std::string scene = Scenes::CurrentName();
            if (UiDriver::CanTap(kDownload)) {
                _driver.Tap(kDownload);
                _driver.WaitGone("ConfirmDownloadPopup");
            } else if (scene == "ScenarioScene") {
                ReadScenario();
            } else if (scene == "TutorialBattleScene") {
                _playLesson ? _playLesson() : SkipLesson();
            } else {
                return;
            }
        }
    }

    /// Taps the navigator on until the option popup can be opened, and leaves the lesson through it.
    void SkipLesson() {
        _driver.WaitScene("TutorialBattleScene");
        constexpr char kSkip[] = "TutorialBattleOptionPopup/Option/SkipButton";
        for (int frame = 0; frame < 20000 && !UiDriver::CanTap(kSkip); ++frame) {
            if (SceneBase::IsClickLocked()) {
                _driver.Frames(1);
            } else if (UiDriver::CanTap(kNavigatorMask)) {
                _driver.Tap(kNavigatorMask);
            } else if (UiDriver::CanTap("OptionButton")) {
                _driver.Tap("OptionButton");
            } else {
                _driver.Frames(1);
            }
        }
        _driver.Tap(kSkip);
        _driver.Tap("TutorialBattleOptionPopup/Skip/SkipButton");
        _driver.WaitUntil([] { return Scenes::CurrentName() != "TutorialBattleScene"; }, "the lesson to be left");
    }

    /// Until a scenario other than the last one is on the screen.
    Ref<SceneBase> WaitNewScenario() {
        _driver.WaitUntil(
            [&] { return Scenes::CurrentName() == "ScenarioScene" && SceneBase::GetInstance() != _lastScenario; },
            "a new scenario");
        _driver.WaitScene("ScenarioScene");
        _lastScenario = SceneBase::GetInstance();
        return _lastScenario;
    }

private:
    UiDriver& _driver;
    Ref<SceneBase> _lastScenario;
    std::function<void()> _playLesson;
};

}  // namespace veltrune
