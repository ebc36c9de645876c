#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/turn_button.h"
#include "engine/draw/capture.h"
#include "engine/scene/scenes.h"
#include "framework/scene/scene_base.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/home/tutorial_home_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "support/battle_driver.h"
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
    /// number from 1, before it is tapped away; `onPause` each frame that the navigator is away, by the number of
    /// lines shown so far. Gives the lines as they were shown.
    std::vector<std::string> FollowHomeGuide(const std::function<void(int, const std::string&)>& onLine = nullptr,
                                             const std::function<void(int)>& onPause = nullptr) {
        std::vector<std::string> lines;
        _driver.WaitScene("TutorialHomeScene");
        const auto isWaiting = [] {
            const auto scene = SceneBase::GetInstance().As<TutorialHomeSceneManager>();
            const NavigationEvent* event = scene ? scene->GetNavigationEvent() : nullptr;
            return event && event->GetMessageState() == NavigationEvent::MessageState::kTouchWait;
        };
        for (int frame = 0; frame < 20000 && !UiDriver::Find("TutorialEndPopup"); ++frame) {
            if (!UiDriver::CanTap(kNavigatorMask)) {
                if (onPause) onPause(static_cast<int>(lines.size()));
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

    /// Whether the screen above a prompt is all dark, as when nothing but the prompt is drawn.
    static bool IsBareAboveThePrompt() {
        const Image screen = TakeScreenshot();
        for (int y = 0; y < screen.height / 5; y += 4) {
            for (int x = 0; x < screen.width; x += 4) {
                const std::uint8_t* pixel = screen.At(x, y);
                if (pixel[0] + pixel[1] + pixel[2] > 120) return false;
            }
        }
        return true;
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
                EXPECT_FALSE(IsBareAboveThePrompt()) << "a download prompt stands on nothing";
                // After the lessons the title's scenery is behind it, so it must say that nothing was lost.
                if (TutorialManager::Instance().GetNowProgress() >= TutorialProgress::kDownloadSecond) {
                    EXPECT_THAT(UiDriver::Text("ConfirmDownloadPopup/Popup/Label"),
                                testing::StartsWith("レッスンはすべて終わり、記録されました。"));
                    _driver.Snap("download-after-lessons");
                }
                // The question is answered by its buttons only, once it stands open.
                _driver.Frames(20);
                _driver.TapAt({0, 900});
                _driver.Frames(20);
                EXPECT_TRUE(UiDriver::CanTap(kDownload)) << "a tap beside the download question closed it";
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

    /// Plays the lesson of the current step by touch, as the navigator asks, until it is left.
    void PlayLesson() {
        _driver.WaitScene("TutorialBattleScene");
        switch (TutorialManager::Instance().GetNowProgress()) {
            case TutorialProgress::kBattleFirst: PlayFirstLesson(); break;
            case TutorialProgress::kBattleSecond: PlaySecondLesson(); break;
            default: PlayThirdLesson(); break;
        }
        ListenUntil([] { return Scenes::CurrentName() != "TutorialBattleScene"; }, "the lesson to be left");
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
    static constexpr int kLessonFrameLimit = 6000;

    static Ref<TutorialBattleSceneManager> Lesson() {
        return dynamic_cast<TutorialBattleSceneManager*>(SceneBase::GetInstance().Get());
    }
    static bool IsSpeaking() {
        const auto lesson = Lesson();
        const NavigationEvent* event = lesson ? lesson->GetNavigationEvent() : nullptr;
        return event && event->IsEvent();
    }
    static bool IsAsking() {
        const auto lesson = Lesson();
        return lesson && !IsSpeaking() && std::ranges::any_of(lesson->GetInductionTargets(), [](const auto& induction) {
                   return !induction->IsSuccess;
               });
    }
    static bool IsAskingForTheTurnEnd() {
        const auto lesson = Lesson();
        return lesson && !IsSpeaking() && lesson->GetInductionTargets().empty();
    }

    /// Taps each of the navigator's lines away once it is typed whole, until `condition` holds.
    void ListenUntil(const std::function<bool()>& condition, std::string_view what) {
        for (int frame = 0; frame < kLessonFrameLimit; ++frame) {
            if (condition()) return;
            const auto lesson = Lesson();
            const NavigationEvent* event = lesson ? lesson->GetNavigationEvent() : nullptr;
            if (event && event->GetMessageState() == NavigationEvent::MessageState::kTouchWait &&
                !SceneBase::IsClickLocked() && UiDriver::CanTap(kNavigatorMask)) {
                _driver.Tap(kNavigatorMask);
            } else {
                _driver.Frames(1);
            }
        }
        _driver.WaitUntil(condition, what, 1);
    }

    /// Until the lesson offers a move.
    void WaitForAsking() {
        ListenUntil(IsAsking, "a guided move");
        _battle.WaitForMove();
    }

    /// The lines that follow a move, and then the turn-end lesson.
    void EndTurnWhenAsked() {
        ListenUntil(IsSpeaking, "the navigator");
        ListenUntil(IsAskingForTheTurnEnd, "the turn-end lesson");
        _driver.TapAt(BattleDriver::TouchPoint(Battle3DUI::GetInstance()->GetTurnEndButton()->GetPosition()));
    }

    void PlayLastCard(std::optional<int> slot = std::nullopt) {
        _battle.PlayCard(PlayerData::GetPlayerData(PlayerCamp::kMy)->GetHandCount() - 1, slot);
    }

    void PlayFirstLesson() {
        WaitForAsking();
        PlayLastCard(1);
        EndTurnWhenAsked();
        WaitForAsking();
        _battle.Attack(1, 9);
        WaitForAsking();
        PlayLastCard(2);
        EndTurnWhenAsked();
    }

    void PlaySecondLesson() {
        WaitForAsking();
        PlayLastCard(4);
        WaitForAsking();
        PlayLastCard(6);
        // The appeal turns the first attack away, and then the lesson asks again.
        WaitForAsking();
        _battle.Attack(6, 10);
        ListenUntil(IsSpeaking, "the appeal lesson");
        WaitForAsking();
        _battle.Attack(6, 8);
        WaitForAsking();
        PlayLastCard();
        _driver.WaitUntil(BattleDriver::IsChoosingSlot, "the choice of a target");
        _battle.TapSlot(10);
        EndTurnWhenAsked();
        WaitForAsking();
        PlayLastCard();
        _driver.WaitUntil(BattleDriver::IsChoosingOption, "the choice of an effect");
        _battle.TapOption(1);
        _driver.WaitUntil(BattleDriver::IsChoosingSlot, "the choice of a row");
        _battle.TapSlot(10);
        WaitForAsking();
        PlayLastCard();
        _driver.WaitUntil(BattleDriver::IsChoosingSlot, "the unit to equip");
        _battle.TapSlot(6);
        EndTurnWhenAsked();
    }

    void PlayThirdLesson() {
        ListenUntil([] { return !IsSpeaking() && BattleDriver::IsExchanging(); }, "the opening exchange");
        _driver.Frames(30);
        _battle.Exchange({1});
        // Then seven turns against the computer, with a word from the navigator now and then.
        for (int turn = 0; turn < 20 && !BattleDriver::IsOver(); ++turn) {
            ListenUntil([] { return BattleDriver::IsOver() || (!IsSpeaking() && BattleDriver::IsWaitingForMove()); },
                        "the player's turn");
            if (BattleDriver::IsOver()) break;
            _battle.EndTurn();
        }
    }

    UiDriver& _driver;
    BattleDriver _battle{_driver};
    Ref<SceneBase> _lastScenario;
    std::function<void()> _playLesson;
};

}  // namespace veltrune
