#pragma once

#include <string>

#include "framework/scene/scene_base.h"
#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

/// A development tool: renders every card to a picture in "WebTexture/Card/" beside the "Assets/" folder, and
/// uploads each to the server with a command-line HTTP client.
class CreateWebCardTextureManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "CreateWebCardTexture";
    static constexpr char kUploadProgram[] = "curl";
    static constexpr char kUploadPath[] = "/WebTexture/upload.php";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

    /// "Card/1234.png".
    static std::string FileName(uint32_t cardId);
    /// The folder of the pictures.
    static std::string Folder();
    /// The upload program's arguments for one picture.
    static std::vector<std::string> UploadOptions(const std::string& fileName);
    /// Where the upload program finds the server's root, which the capture writes before its first upload. Public, for
    /// whoever runs the upload program with `UploadOptions` without the capture.
    static std::string CertificateFile();

    Routine RoutineCreateCardCapture();
    bool IsFinished() const { return _isFinished; }

protected:
    void CreateSceneLayout() override;

private:
    SceneObject _sampleCardObject;
    bool _isFinished = false;
};

class CreateWebCardTextureMainUIManager : public SceneMainUIBase {};

/// Editor inspectors only; nothing of it is drawn in the game.
class InspectorUtils {
public:
    struct TextStyle {
        Color normalTextColor = Color::White();
    };

    static void Line() {}
    static TextStyle MakeErrorStyle() { return {.normalTextColor = Color{1, 0, 0, 1}}; }
};

}  // namespace veltrune
