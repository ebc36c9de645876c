#include "scenes/cards/book/page_curl.h"

#include <utility>

#include "engine/scene/camera.h"
#include "engine/scene/screen.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "net/capture_utils.h"

namespace veltrune {

TexturePtr CaptureUiPage(float cameraY, Vec2 corner, Vec2 size) {
    const SceneObject camera = UIRootManager::Root().GetChildren("Camera");
    camera.SetLocalPositionY(cameraY);
    // The logical screen is centred in the window, and the interface is scaled so that its active height fills it:
    // the rectangle is taken in window pixels.
    const float pixelsPerUnit = static_cast<float>(Screen::Height()) / UIRootManager::CalculateHeight();
    const Vec2 logicalCenter(Screen::kDefaultWidth / 2.0f, Screen::kDefaultHeight / 2.0f);
    const Vec2 activeCenter(UIRootManager::CalculateWidth() / 2.0f, UIRootManager::CalculateHeight() / 2.0f);
    TexturePtr picture = CaptureUtils::CameraCapture(
        *camera.GetComponent<Camera>(), (corner - logicalCenter + activeCenter) * pixelsPerUnit, size * pixelsPerUnit);
    camera.SetLocalPositionY(0);
    return picture;
}

Ref<Anim2DBase> PlayPageCurl(const std::string& name, int slot, const TexturePtr& texture, bool isReverse) {
    const auto page = Anim2DManager::Instance().CreateTemplateToUIRoot(name);
    if (!page) return nullptr;
    page->SetLayerAllChildren(LayerKind::kUI2);
    page->SetAutoDestroy(true);
    page->ReplaceTexture(slot, texture);
    isReverse ? page->ReversePlay(Anim2DBase::kAnimationNoLoop) : page->Play(Anim2DBase::kAnimationNoLoop);
    return page;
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
