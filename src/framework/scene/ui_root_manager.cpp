/*
 * Keeps one UI root alive across scenes and fits its cameras to the screen. Each scene start goes
 * through `Create`, which makes the root from its template, clears an existing one or adds the
 * missing component. On tall screens it then zooms the cameras out, working from the size that
 * `OnCreate` stored.
 */
#include "framework/scene/ui_root_manager.h"

#include "engine/scene/camera.h"
#include "engine/scene/screen.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/ui_root.h"
#include "framework/game_utils.h"
#include "framework/popup/masks.h"
#include "framework/widget/tap_effect.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

// Compared as prefixes, so a child whose name merely begins with one of these also survives
// `Prune`.
constexpr std::string_view kLastingChildren[] = {"Camera", "Transition", "TapEffect", "CommonMarginMask"};

}  // namespace

void UIRootManager::OnCreate() {
    if (Instance() != this) return DestroySceneObject();
    GetObject().SetPersistent();
    _2dMainCamera = GetChildren<Camera>("Camera");
    // Read before `FitTallScreen` first changes the camera, so that repeated fits start from the
    // same size and do not compound.
    _2dCameraDeviceSize = _2dMainCamera->OrthographicSize();
}

void UIRootManager::Create() {
    const SceneObject root = Object::FindInScene("UI Root");
    if (!root) {
        GameUtils::CreateTemplate("Template/UI Root");
    } else if (const Ref<UIRootManager> manager = root.GetComponent<UIRootManager>()) {
        manager->Prune();
    } else {
        root.AddComponent<UIRootManager>();
    }
    if (GameUtils::IsSuperRetina()) Instance()->FitTallScreen();
}

void UIRootManager::Prune() {
    for (const Ref<Object>& child : GetObject().Children()) {
        const auto isPrefix = [&](std::string_view name) { return child->Name().starts_with(name); };
        if (std::ranges::none_of(kLastingChildren, isPrefix)) child->Destroy();
    }
}

void UIRootManager::FitTallScreen() {
    // With a content aspect of 0.6 on a screen of 0.48 this is 1.25: a quarter more height is
    // shown, and the full content width still fits.
    const float zoomOut = CommonMarginMask::kContentAspect / Screen::Aspect();
    for (const LayerKind layer : {LayerKind::kUI, LayerKind::kUI2}) {
        LayerUtils::GetCameraFromLayerKind(layer)->SetOrthographicSize(_2dCameraDeviceSize * zoomOut);
    }
    // Read once before the loop, so all three layers get the same angle even if one of them is
    // drawn by the main camera.
    const float fieldOfView = Camera::Main()->FieldOfView() * zoomOut;
    for (const LayerKind layer : {LayerKind::kDefault, LayerKind::kDefault2, LayerKind::kTapEffect}) {
        LayerUtils::GetCameraFromLayerKind(layer)->SetFieldOfView(fieldOfView);
    }

    Ref<CommonMarginMask> mask = GetObject().Find<CommonMarginMask>(CommonMarginMask::kObjectName);
    if (!mask) mask = WidgetManager::CreateTemplate<CommonMarginMask>("UI/Common/CommonMarginMask");
    GetChildren<TapEffect>("TapEffect")->SetMarginMask(mask);
}

float UIRootManager::CalculateHeight() {
    const Ref<UiRoot> root = UiRoot::Current();
    return root ? root->ActiveHeight() : Screen::Height();
}

// A 1080 by 1920 screen with a UI height of 1280 gives 1080 * (1280 / 1920) = 720.
float UIRootManager::CalculateWidth() { return Screen::Width() * (CalculateHeight() / Screen::Height()); }

VELTRUNE_COMPONENT(UIRootManager);

}  // namespace veltrune
