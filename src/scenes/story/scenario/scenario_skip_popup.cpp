/*
 * Builds the skip question from a template. Outside the tutorial the template's text stays as it
 * is. In the tutorial the present progress is turned into a name and a note flag, which together
 * set the label's text and height and show or hide the note.
 */
#include "scenes/story/scenario/scenario_skip_popup.h"

#include "framework/framework.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

constexpr float kQuestionY = 80;
constexpr float kQuestionAboveNoteY = 150;

struct Subject {
    std::string name;
    /// Whether to say that it can be seen again.
    bool hasNote;
};

Subject TutorialSubject() {
    TutorialManager& tutorial = TutorialManager::Instance();
    const auto chapter = [&](int number) {
        // The note goes with a chapter only while `IsEndScenario` is false, so the flag is read
        // anew for each popup.
        return Subject{fmt::format("チュートリアル\n（チャプター{}シナリオ）", number), !tutorial.IsEndScenario()};
    };
    switch (tutorial.GetNowProgress()) {
        case TutorialProgress::kStoryFirst: return {"あらすじシナリオ", false};
        case TutorialProgress::kBattleFirst: return chapter(1);
        case TutorialProgress::kBattleSecond: return chapter(2);
        case TutorialProgress::kBattleThird: return chapter(3);
        default: return {"シナリオ", true};
    }
}

}  // namespace

Ref<ScenarioSkipPopup> ScenarioSkipPopup::Create(bool isTutorial) {
    const auto popup = WidgetManager::CreateTemplate<ScenarioSkipPopup>("UI/Scenes/ScenarioScene/ScenarioSkipPopup");
    if (isTutorial) popup->AskAboutTutorialStep();
    popup->SetCloseButton();
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return popup;
}

void ScenarioSkipPopup::SetSkipButtonCallback(Action action) {
    SetButtonMotionAndCallback("Popup/SkipButton", std::move(action));
}

void ScenarioSkipPopup::AskAboutTutorialStep() {
    const Subject subject = TutorialSubject();
    ReplaceTextString("Popup/Label", subject.name + "を\nスキップしますか？");
    // With the note the label moves from 80 to 150 to leave room for it: `kStoryFirst` has none
    // and stays at 80.
    GetChildren("Popup/Label").SetLocalPositionY(subject.hasNote ? kQuestionAboveNoteY : kQuestionY);
    GetChildren("Popup/Note").SetActive(subject.hasNote);
}

VELTRUNE_COMPONENT(ScenarioSkipPopup);

}  // namespace veltrune
