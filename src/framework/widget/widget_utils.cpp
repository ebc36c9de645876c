/*
 * Creates views from templates, converts positions between the board, the UI camera's world and
 * layout units, and sets up panels, sprites and fades. The conversions go through viewport
 * coordinates, 0 to 1 across the screen, as the step that the two cameras share. Views made
 * without a parent go under the UI root.
 */
#include "framework/widget/widget_utils.h"

#include "engine/scene/camera.h"
#include "engine/scene/screen.h"
#include "engine/scene/template.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_tweens.h"
#include "framework/game_utils.h"
#include "framework/scene/ui_root_manager.h"

namespace veltrune {
namespace {

const Vec2 kLayoutSize(Screen::kDefaultWidth, Screen::kDefaultHeight);

Ref<Camera> MainCamera() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) Log::Error("Main Camera is not found.");
    return camera;
}

Ref<Camera> UICamera() {
    const Ref<Camera> camera = LayerUtils::GetCameraFromLayerKind(LayerKind::kUI);
    if (!camera) Log::Error("UI Camera is not found.");
    return camera;
}

// Moves the origin to the centre and scales: viewport (0.5, 0.5) gives (0, 0), and (1, 1) gives
// (720, 960) in the 1440 x 1920 layout.
Vec3 ViewportToLayout(const Vec3& viewport) { return {(Vec2(viewport) - 0.5f) * kLayoutSize, 0}; }

}  // namespace

SceneObject WidgetManager::CreateTemplate(std::string_view path, Ref<Object> parent) {
    const SceneObject instance = GameUtils::CreateTemplate(path, parent);
    if (!instance) {
        Log::Error("There is no template {}", path);
        return nullptr;
    }
    for (Panel* panel : instance->GetComponentsInChildren<Panel>()) panel->SetUseSortingOrder(true);
    return instance;
}

SceneObject WidgetManager::CreateTemplate(std::string_view path) { return CreateTemplate(path, UIRootManager::Root()); }

Vec3 WidgetUtils::mainCameraToUICameraWorldPoint(const Vec3& worldPos) {
    const Ref<Camera> main = MainCamera();
    // Asks for the UI camera only once the main one is found, so one call logs one missing camera
    // at most.
    const Ref<Camera> ui = main ? UICamera() : nullptr;
    return ui ? Vec3(Vec2(ui->ViewportToWorldPoint(main->WorldToViewportPoint(worldPos))), 0) : Vec3(0);
}

Vec3 WidgetUtils::mainCameraToUICameraScreenPoint(const Vec3& worldPos) {
    const Ref<Camera> main = MainCamera();
    // The UI camera only has to exist; the scale comes from the fixed layout size, not from its
    // view.
    return main && UICamera() ? ViewportToLayout(main->WorldToViewportPoint(worldPos)) : Vec3(0);
}

Vec3 WidgetUtils::UICameraWorldPointToScreenPoint(const Vec3& worldPos) {
    const Ref<Camera> ui = UICamera();
    return ui ? ViewportToLayout(ui->WorldToViewportPoint(worldPos)) : Vec3(0);
}

Vec3 WidgetUtils::UICameraToMainCameraPoint(const Vec3& localPos) {
    const Ref<Camera> main = MainCamera();
    if (!main || !UICamera()) return Vec3(0);
    // Undoes ViewportToLayout: (720, 960) goes back to (1, 1). The depth is the main camera's own
    // height, so the result depends on how high it stands.
    return main->ViewportToWorldPoint({Vec2(localPos) / kLayoutSize + 0.5f, main->GetObject().Position().y});
}

std::vector<std::string> WidgetUtils::GetWidgetList() {
    const std::string_view root = kTemplateRoot;
    std::vector<std::string> list;
    for (const std::string& path : Template::Paths()) {
        // Cuts off the root but keeps "UI/", so that an entry can be handed to CreateTemplate as
        // it is.
        if (path.starts_with(std::string(root) + "UI/")) list.push_back(path.substr(root.size()));
    }
    return list;
}

void UIPanelExtensions::SetSortingLayer(Panel& panel, SortingLayerKind layer) { panel.SetSortingLayer(layer); }

void UIPanelExtensions::SetSortingOrder(Panel& panel, int sortingOrder) {
    panel.SetSortingOrder(sortingOrder);
    // Assigns the depth, whereas WidgetBase::SetDepth adds to it.
    panel.SetDepth(sortingOrder);
}

void UIPanelExtensions::SetSortingOrderOnly(Panel& panel, int sortingOrder) { panel.SetSortingOrder(sortingOrder); }

void WidgetCommonSprite::SetCommonAtlasTexture(SpriteWidget& sprite, const std::string& mainTexture) {
    const AtlasPtr atlas = GameUtils::LoadAtlas(kAtlasPath);
    // Without the atlas the sprite keeps both its old atlas and its old name.
    if (!atlas) return;
    sprite.SetAtlas(atlas);
    sprite.SetSpriteName(mainTexture);
}

void WidgetFade::Fade(float from, float to, float duration, Action callback) {
    _controller = TweenAlpha::Begin(GetObject(), duration, from, to);
    _controller->onFinished.Set(std::move(callback));
}

void WidgetFade::Skip() {
    // Null until the first Fade, when there is nothing to skip.
    if (_controller) _controller->SetDuration(0);
}

VELTRUNE_COMPONENT(WidgetFade);

}  // namespace veltrune
