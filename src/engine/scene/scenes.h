#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune {

class Template;

/// A scene that is on its way. A later load replaces it.
class SceneLoad {
public:
    /// Where progress stays while activation is held back.
    static constexpr float kReady = 0.9f;

    float Progress() const { return _progress; }
    bool IsDone() const { return _progress >= 1; }
    /// The scene takes the old one's place at the start of the next frame in which it is ready.
    void AllowActivation() { _isAllowed = true; }
    void Cancel() { _isCancelled = true; }

private:
    friend class Scenes;

    std::string _name;
    std::shared_ptr<Template> _template;
    float _progress = 0;
    bool _isAllowed = false;
    bool _isCancelled = false;
};

/// A scene is the template "Scenes/<name>", whose `<scene>` element lists the root objects. When one is activated,
/// every root that is not persistent is destroyed first. An unknown name is logged and leaves the old scene running.
class Scenes {
public:
    /// Changes scene at the start of the next frame.
    static void Load(std::string_view name);
    /// Prepares a scene and holds it until `AllowActivation`.
    static std::shared_ptr<SceneLoad> LoadHeld(std::string_view name);

    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();
    /// Empty before the first scene.
    static const std::string& CurrentName();
    /// How many times the scene has changed since the start.
    static unsigned Changes();
    /// Says that a screen of the scene has been left and its pictures let go, as a scene change lets go of its own:
    /// what they held goes back to the system once they have gone from the device.
    static void NoteScreenLeft();
    /// Scene changes and screens left since the start.
    static unsigned ScreensLeft();
    static bool IsLoading();

private:
    friend class Runtime;
    static void Advance();
    static void Reset();
};

}  // namespace veltrune
