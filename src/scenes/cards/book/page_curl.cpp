#include "scenes/cards/book/page_curl.h"

#include <algorithm>
#include <utility>

#include "engine/scene/camera.h"
#include "engine/scene/screen.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "net/capture_utils.h"

namespace veltrune {

Sprite CaptureUiPage(float cameraY, Vec2 corner, Vec2 size) {
    const SceneObject camera = UIRootManager::Root().GetChildren("Camera");
    camera.SetLocalPositionY(cameraY);
    // The logical screen is centred in the window, and the interface is scaled so that its active height fills it:
    // the rectangle is taken in window pixels.
    const float pixelsPerUnit = static_cast<float>(Screen::Height()) / UIRootManager::CalculateHeight();
    const Vec2 logicalCenter(Screen::kDefaultWidth / 2.0f, Screen::kDefaultHeight / 2.0f);
    const Vec2 activeCenter(UIRootManager::CalculateWidth() / 2.0f, UIRootManager::CalculateHeight() / 2.0f);
    // A window that shows the screen smaller would show no more of a picture at the full size, which takes several
    // times as long to draw.
    const float scale = std::min(1.0f, Screen::ShownScale());
    const Vec2 pixels = glm::max(glm::floor(size * pixelsPerUnit), Vec2(1));
    TexturePtr picture = CaptureUtils::CameraCapture(
        *camera.GetComponent<Camera>(), (corner - logicalCenter + activeCenter) * pixelsPerUnit, pixels, scale);
    camera.SetLocalPositionY(0);
    return {.texture = std::move(picture), .size = pixels};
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
