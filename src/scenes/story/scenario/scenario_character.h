#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/widget/widget_base.h"
#include "scenes/story/scenario/scenario_data.h"

namespace veltrune {

class Widget;

/// Swings an object from side to side of where it stands, and back there unless there is only one swing.
Routine ShakeAnim(SceneObject object, ScenarioEffect::Shake shake);

/// One figure on the stage of a scenario.
class ScenarioCharacter : public WidgetBase {
public:
    const std::string& GetCharacterName() const { return _name; }
    void SetCharacterName(std::string name) { _name = std::move(name); }
    /// The picture changes at the next `SetTexture`.
    void SetSkinID(std::string skinID) { _skinID = std::move(skinID); }
    void SetExpression(std::string expression) { _expression = std::move(expression); }
    void SetTexture();
    /// "left" or "right"; anything else changes nothing.
    void SetDirection(const std::string& direction);
    /// "A" to "E"; anything else changes nothing.
    void SetArea(const std::string& area);
    /// The speaker is lit, and stands in front.
    void SetSpeaking(bool speaking);

    /// These call `onFinish` at the effect's end if it holds the script, and otherwise at once.
    void PlayMotion(const ScenarioEffect::CharacterMotion& motion, Action onFinish);
    void PlayEmotion(const ScenarioEffect::CharacterEmotion& emotion, Action onFinish);
    /// Brings the effects that ran beside a message to their end.
    void ExecuteMessageEndCallbacks();

private:
    struct Motion {
        std::function<Routine()> play;
        /// Jumps to the final state.
        Action settle;
    };

    void SetCharacterDepth(int depth);
    void ChangeLight(bool light);
    Ref<Widget> Picture() const;

    // The single motions. Each gives nothing when there is nothing to wait for.
    std::optional<Motion> Begin(const ScenarioEffect::CharacterMotionEffect& effect);
    std::optional<Motion> Shake(const ScenarioEffect::CharacterShake& shake);
    std::optional<Motion> SlideIn(const ScenarioEffect::CharacterSlideIn& slide);
    std::optional<Motion> SlideOut(const ScenarioEffect::CharacterSlideOut& slide);
    std::optional<Motion> Move(const ScenarioEffect::CharacterMove& move);
    std::optional<Motion> Invert(const ScenarioEffect::CharacterInvert& invert);
    std::optional<Motion> Jump(const ScenarioEffect::CharacterJump& jump);
    std::optional<Motion> SinkDown(const ScenarioEffect::CharacterSinkDown& sink);

    /// A motion that `show`s each share of its way, from 0 to 1.
    static Motion Linear(float time, std::function<void(float)> show);
    Motion Travel(Vec3 from, Vec3 to, float time);
    Motion Fade(float from, float to, float time);
    Routine JumpAnim(ScenarioEffect::CharacterJump jump);
    Routine SinkDownAnim(ScenarioEffect::CharacterSinkDown sink);

    std::string _name;
    std::string _nowArea;
    std::string _skinID;
    std::string _expression = "1";
    std::vector<Action> _waitMessageEndCallbacks;
};

}  // namespace veltrune
