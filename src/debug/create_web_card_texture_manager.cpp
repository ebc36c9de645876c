/*
 * Renders the cards of the master table one after another, saves each picture and hands it to a
 * command-line upload program. Laying out the scene clears the UI and hides the sample object,
 * then starts a routine that writes the server's root certificate first, because the uploads name
 * that file. One file name serves both as the path under the picture folder and as the name sent
 * to the server, so saving and uploading have to go on using the same one.
 */
#include "debug/create_web_card_texture_manager.h"

#include <fmt/format.h>

#include "battle/model/player/field_card_controller.h"
#include "data/master/card_master.h"
#include "debug/linux_process.h"
#include "engine/base/log.h"
#include "engine/scene/camera.h"
#include "engine/scene/screen.h"
#include "framework/scene/ui_root_manager.h"
#include "net/capture_utils.h"
#include "net/common_define.h"
#include "net/file_utils.h"

namespace veltrune {
namespace {

constexpr uint32_t kSleeveId = 1;
const Vec3 kCardPosition{0, 125.6f, 0};
/// The middle of the screen, where the scene's camera shows the card whole: the rest is empty, and only slows the
/// pictures down.
constexpr Vec2 kCaptureSize{480, 640};

}  // namespace

std::string CreateWebCardTextureManager::FileName(uint32_t cardId) { return fmt::format("Card/{}.png", cardId); }

std::string CreateWebCardTextureManager::Folder() {
    std::string folder = LinuxProcess::ApplicationDataPath();
    // "Assets/" is seven characters long, so "/work/Assets/" becomes "/work/" and the pictures go
    // to "/work/WebTexture/". A path with another ending is kept whole.
    if (folder.ends_with("Assets/")) folder.resize(folder.size() - 7);
    return folder + "WebTexture/";
}

std::string CreateWebCardTextureManager::CertificateFile() { return LinuxProcess::LogPath("server-root.pem"); }

// "--form-string" sends the name literally, whereas "-F" takes the leading "@" as an order to
// attach the file's contents. The empty "Expect:" header keeps curl from waiting for the server's
// go-ahead before it sends the body.
std::vector<std::string> CreateWebCardTextureManager::UploadOptions(const std::string& fileName) {
    // The file's path is quoted, because the program reads ";", "," and quotes in a form value as its own syntax.
    return {"-vvv",
            "--fail",
            "--cacert",
            CertificateFile(),
            "-H",
            "Expect:",
            "--form-string",
            "file_name=" + fileName,
            "-F",
            "archive=@" + QuotedFormValue(Folder() + fileName),
            CommonDefine::GetServerUrl(kUploadPath)};
}

void CreateWebCardTextureManager::CreateSceneLayout() {
    if (const Ref<UIRootManager> root = UIRootManager::Find()) root->DestroySceneObject();
    _sampleCardObject = Object::FindInScene("Silver");
    if (_sampleCardObject) _sampleCardObject.SetActive(false);
    if (const Ref<Camera> camera = Camera::Main()) camera->SetBackground(Color{0, 0, 0, 0});
    StartRoutine(RoutineCreateCardCapture());
}

Routine CreateWebCardTextureManager::RoutineCreateCardCapture() {
    // The upload program trusts this server's own root.
    FileUtils::Save(CertificateFile(), CommonDefine::Profile().rootCertificate, FileUtils::FileType::kNone);
    for (const auto& row : CardMaster::Instance().GetValueToList()) {
        Log::Info("{} _ {}", row->_cardId, row->_name);
        const Ref<FieldCardController> card = FieldCardController::CreateForUI(PlayerCamp::kMy, row, kSleeveId);
        card->SetPosition(kCardPosition);
        card->ShowDetail();
        card->SetLayerAllChildren(LayerKind::kDefault);

        const std::string fileName = FileName(row->_cardId);
        if (const Ref<Camera> camera = Camera::Main()) {
            // Centres the fixed rectangle: on a screen of 1280 by 720 the corner is (400, 40).
            const Vec2 corner = (Screen::Size() - kCaptureSize) / 2.0f;
            FileUtils::Save(Folder() + fileName, CaptureUtils::CameraCaptureToBytes(*camera, corner, kCaptureSize),
                            FileUtils::FileType::kNone);
        }
        // The cards all stand at the same position, so this one has to be out of view before the
        // next is captured.
        card->SetActive(false);
        card->DestroySceneObject();

        const std::vector<std::string> output = LinuxProcess::Start(kUploadProgram, UploadOptions(fileName));
        Log::Info("Upload {}\n{}", fileName, fmt::join(output, "\n"));
        // The runner gives nothing for a run that failed, and "--fail" makes the server's refusal one.
        if (output.empty()) {
            Log::Error(
                "The picture {} was not uploaded: the server refused it or could not store it, or {} did not run "
                "(see {})",
                fileName, kUploadProgram, LinuxProcess::LogPath(LinuxProcess::kFailureLog));
        }
        // Yields once per card, so that frames go on between the captures instead of the whole
        // table being worked through in one.
        co_await NextFrame();
    }
    // Says that the table has been gone through, not that the uploads worked: a failed one is
    // logged and the loop goes on.
    _isFinished = true;
}

VELTRUNE_COMPONENT(CreateWebCardTextureManager);
VELTRUNE_COMPONENT(CreateWebCardTextureMainUIManager);

}  // namespace veltrune
