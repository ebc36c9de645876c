#include "scenes/story/scenario/scenario_message_window.h"

#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr char kNameFrame[] = "NameFrame";
constexpr char kNameLabel[] = "NameFrame/Label";
constexpr char kScenarioLabel[] = "ScenarioFrame/Label";
constexpr char kTextStop[] = "ScenarioFrame/TextStop";
constexpr char kTextStopAction[] = "MoveTextStop";

constexpr float kAnimationDelayDefault = 0.05f;
constexpr float kTextStopPosY = -174;
/// How far the marker bobs down.
constexpr float kTextStopAnimDuration = -15;
constexpr float kTextStopTime = 0.5f;

/// Of the "[RRGGBB]" or "[-]" with which the text begins; 0 when there is none.
size_t TagLength(std::u32string_view text) {
    if (text.starts_with(U"[-]")) return 3;
    const bool isColor =
        text.size() >= 8 && text[0] == U'[' && text[7] == U']' && text.find_first_not_of(U"0123456789ABCDEF", 1) == 7;
    return isColor ? 8 : 0;
}

}  // namespace

void ScenarioMessageWindow::Type(const std::string& speaker, const ScenarioEffect::PlayMessage& message) {
    // Narration has no speaker, and an empty name plate would read as a missing name.
    GetChildren(kNameFrame).SetActive(!speaker.empty());
    ReplaceTextString(kNameLabel, speaker);
    // The last message stays until the first letter of this one replaces it, a frame later, so that the window never
    // stands empty between the two.
    GetChildren<Label>(kScenarioLabel)->SetFontSize(message._fontSize);
    _nowText = message._message;
    _textAnimEnumerator = StartRoutine(AnimationText());
}

Routine ScenarioMessageWindow::AnimationText() {
    co_await NextFrame();
    SoundManager::SoundEffectPlay(SoundEffectDefine::kTextView);
    const std::u32string characters = ToUtf32(_nowText);
    const std::u32string_view text = characters;
    // A tag appears whole, together with the character after it.
    for (size_t shown = TagLength(text); shown < text.size(); shown += TagLength(text.substr(shown))) {
        ReplaceTextString(kScenarioLabel, ToUtf8(text.substr(0, ++shown)));
        co_await Seconds(kAnimationDelayDefault);
    }
    ShowWholeText();
}

void ScenarioMessageWindow::TextMassegeAnimationEnd() {
    if (!IsTyping()) return;
    _textAnimEnumerator.Stop();
    ShowWholeText();
}

void ScenarioMessageWindow::ShowWholeText() {
    SoundManager::Stop(SoundKind::kSE);
    ReplaceTextString(kScenarioLabel, _nowText);
    StartTextStopAnimation();
}

void ScenarioMessageWindow::StartTextStopAnimation() {
    Tween::Stop(GetObject(), kTextStopAction);
    GetChildren<SpriteWidget>(kTextStop)->SetAlpha(1);
    DownTextStop();
}

void ScenarioMessageWindow::DownTextStop() {
    Tween::ValueTo(GetObject(), 0.0f, kTextStopAnimDuration, [this](float offset) { SetTextStopValue(offset); },
                   {.time = kTextStopTime, .onComplete = [this] { UpTextStop(); }, .name = kTextStopAction});
}

void ScenarioMessageWindow::UpTextStop() {
    Tween::ValueTo(GetObject(), kTextStopAnimDuration, 0.0f, [this](float offset) { SetTextStopValue(offset); },
                   {.time = kTextStopTime, .onComplete = [this] { DownTextStop(); }, .name = kTextStopAction});
}

void ScenarioMessageWindow::SetTextStopValue(float offset) {
    GetChildren(kTextStop).SetLocalPositionY(kTextStopPosY + offset);
}

void ScenarioMessageWindow::StopTextStopAnimation() {
    Tween::Stop(GetObject(), kTextStopAction);
    SetTextStopValue(0);
    GetChildren<SpriteWidget>(kTextStop)->SetAlpha(0);
}

void ScenarioMessageWindow::ClearMessage() {
    GetChildren(kNameFrame).SetActive(false);
    ReplaceTextString(kNameLabel, "");
    ReplaceTextString(kScenarioLabel, "");
}

VELTRUNE_COMPONENT(ScenarioMessageWindow);

}  // namespace veltrune
