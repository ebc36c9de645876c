#include "scenes/cards/book/page_curl.h"

#include <algorithm>
#include <utility>

#include "engine/draw/capture.h"
#include "engine/draw/gl_device.h"
#include "engine/scene/camera.h"
#include "engine/scene/screen.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "net/capture_utils.h"

namespace veltrune {

namespace {

/// Where the rectangle lies for the interface camera, moved to the height `cameraY`, and at what scale its picture
/// is taken. The camera goes back when it ends.
struct UiPage {
    UiPage(float cameraY, Vec2 corner, Vec2 size) : camera(UIRootManager::Root().GetChildren("Camera")) {
        camera.SetLocalPositionY(cameraY);
        // The logical screen is centred in the window, and the interface is scaled so that its active height fills
        // it: the rectangle is taken in window pixels.
        const float pixelsPerUnit = static_cast<float>(Screen::Height()) / UIRootManager::CalculateHeight();
        const Vec2 logicalCenter(Screen::kDefaultWidth / 2.0f, Screen::kDefaultHeight / 2.0f);
        const Vec2 activeCenter(UIRootManager::CalculateWidth() / 2.0f, UIRootManager::CalculateHeight() / 2.0f);
        origin = (corner - logicalCenter + activeCenter) * pixelsPerUnit;
        pixels = glm::max(glm::floor(size * pixelsPerUnit), Vec2(1));
    }
    ~UiPage() { camera.SetLocalPositionY(0); }
    UiPage(const UiPage&) = delete;
    UiPage& operator=(const UiPage&) = delete;

    const Camera& View() const { return *camera.GetComponent<Camera>(); }

    SceneObject camera;
    Vec2 origin;
    Vec2 pixels;
    // A window that shows the screen smaller would show no more of a picture at the full size, which takes several
    // times as long to draw.
    float scale = std::min(1.0f, Screen::ShownScale());
};

}  // namespace

Sprite CaptureUiPage(float cameraY, Vec2 corner, Vec2 size) {
    const UiPage page(cameraY, corner, size);
    Sprite picture{.texture = CaptureUtils::CameraCapture(page.View(), page.origin, page.pixels, page.scale),
                   .size = page.pixels};
    // Drawn at once, from the same list: the frame that starts the curl over it has a whole screen to draw besides.
    GlDevice::Prepare(picture.texture);
    return picture;
}

void PrepareUiPage(float cameraY, Vec2 corner, Vec2 size, std::size_t most) {
    if (!GlDevice::IsOpen()) return;
    const UiPage page(cameraY, corner, size);
    PrepareCamera(page.View(), page.origin, page.pixels, page.scale, most);
}

Ref<Anim2DBase> PlayPageCurl(const std::string& name, int slot, const Sprite& page, bool isReverse) {
    const auto curl = Anim2DManager::Instance().CreateTemplateToUIRoot(name);
    if (!curl) return nullptr;
    curl->SetLayerAllChildren(LayerKind::kUI2);
    curl->SetAutoDestroy(true);
    curl->ReplaceTexture(slot, page);
    isReverse ? curl->ReversePlay(Anim2DBase::kAnimationNoLoop) : curl->Play(Anim2DBase::kAnimationNoLoop);
    return curl;
}

void SwapPageLists(SceneObject& shown, SceneObject& captured) {
    const Vec3 position = shown.GetLocalPosition();
    shown.SetLocalPosition(captured.GetLocalPosition());
    captured.SetLocalPosition(position);
    std::swap(shown, captured);
    captured->DestroyChildren();
    shown.SetActive(false);
    shown.SetActive(true);
}

}  // namespace veltrune
