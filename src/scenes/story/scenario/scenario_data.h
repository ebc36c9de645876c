#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sound/sound_manager.h"

namespace veltrune {

/// The commands of a script; docs/scenarios.md describes them. Times are seconds, distances UI units.
namespace ScenarioEffect {

enum class Movement { kFadeIn, kFadeOut };
enum class FadeColor { kBlack, kWhite };

struct Wait {
    float _time;
};
struct PlayAudio {
    SoundKind _soundKind;
    std::string _sheet;
    std::string _name;
};
struct SetBackground {
    std::string _backgroundID;
};
/// It is the colour that fades in, and so hides the stage.
struct ScreenFade {
    Movement _movement;
    FadeColor _color;
    float _time;
};
struct ScreenCurtainFade {
    Movement _movement;
    FadeColor _color;
};
struct Shake {
    float _distance;
    float _time;
    int _num;
    std::string _direction;
};
struct ShakeScreen : Shake {};
struct PlayMessage {
    std::string _message;
    /// 0: nobody speaks.
    int _characterID;
    std::string _viewName;
    int _fontSize;
};
/// Places a character or changes one; an empty text keeps what is there.
struct Character {
    int _id;
    std::string _name;
    std::string _skinID;
    std::string _expression;
    std::string _direction;
    std::string _area;
};

struct CharacterShake : Shake {};
struct CharacterFadeIn {
    float _time;
};
struct CharacterFadeOut {
    float _time;
};
struct CharacterSlideIn {
    float _time;
    std::string _direction;
    std::string _area;
};
struct CharacterSlideOut {
    float _time;
    std::string _direction;
};
struct CharacterMove {
    std::string _area;
    float _time;
};
struct CharacterInvert {
    std::string _area;
};
struct CharacterLight {
    bool _lightFlg;
};
struct CharacterJump {
    float _distance;
    float _time;
};
struct CharacterSinkDown {
    float _downTime;
    float _sideDistance;
    float _sideSpeed;
};
using CharacterMotionEffect =
    std::variant<CharacterShake, CharacterFadeIn, CharacterFadeOut, CharacterSlideIn, CharacterSlideOut, CharacterMove,
                 CharacterInvert, CharacterLight, CharacterJump, CharacterSinkDown>;

struct CharacterMotion {
    int _characterID;
    /// The script waits for it. Otherwise it plays beside the next message, and is settled when that is left.
    bool _effectOnlyFlg;
    CharacterMotionEffect _motionEffect;
};
struct CharacterEmotion {
    enum class EmotionKind {
        kJoy,
        kAnger,
        kTroubled,
        kSurprised,
        kQuestion,
        kInspiration,
        kImpatience,
        kHeart,
        kMoyamoya,
        kSilence,
        kWaiwai,
        kDrop
    };

    int _characterID;
    EmotionKind _kind;
    int _loop;
    bool _effectOnlyFlg;
};
struct ClearCharacter {
    /// Joined by ":"; empty means everybody.
    std::string _characterIDs;
};
struct ClearMessage {};
struct ClearAll {};

using Command = std::variant<Wait, PlayAudio, SetBackground, ScreenFade, ScreenCurtainFade, ShakeScreen, PlayMessage,
                             Character, CharacterMotion, CharacterEmotion, ClearCharacter, ClearMessage, ClearAll>;

/// Gives each kind of command, or of motion, to the handler that takes it: `std::visit(Dispatch{...}, command)`.
template <class... Handlers>
struct Dispatch : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Dispatch(Handlers...) -> Dispatch<Handlers...>;

}  // namespace ScenarioEffect

/// A parsed script.
class ScenarioData {
public:
    /// Throws FormatError for a document that is malformed, or has a malformed command.
    static ScenarioData ReadXml(std::string_view document);

    const std::vector<ScenarioEffect::Command>& GetSceneData() const { return _sceneData; }

private:
    std::vector<ScenarioEffect::Command> _sceneData;
};

}  // namespace veltrune
