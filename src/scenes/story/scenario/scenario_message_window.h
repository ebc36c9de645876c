#pragma once

#include <string>

#include "framework/widget/widget_base.h"
#include "scenes/story/scenario/scenario_data.h"

namespace veltrune {

/// Shows the speaker's name and types a message out; a bobbing marker then asks for a tap.
class ScenarioMessageWindow : public WidgetBase {
public:
    void Type(const std::string& speaker, const ScenarioEffect::PlayMessage& message);
    bool IsTyping() const { return _textAnimEnumerator.IsRunning(); }
    /// Shows the rest of a message that is being typed.
    void TextMassegeAnimationEnd();
    void StopTextStopAnimation();
    void ClearMessage();

private:
    Routine AnimationText();
    void ShowWholeText();
    void StartTextStopAnimation();
    void DownTextStop();
    void UpTextStop();
    void SetTextStopValue(float offset);

    std::string _nowText;
    RoutineHandle _textAnimEnumerator;
};

}  // namespace veltrune
