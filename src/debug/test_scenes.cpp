/*
 * Builds the debug scenes when their layout is created: two let a dropdown choose what is shown,
 * one plays a clip and one puts a badge on a card. The two dropdown scenes share MakeCanvas, and
 * both the dropdown and the button lead to DropdownOnValueChanged, which lets go of the old item
 * before it makes the new one. Without a dropdown the widget scene builds nothing, while the
 * particle scene still checks its templates.
 */
#include "debug/test_scenes.h"

#include "debug/canvas_scaler.h"
#include "debug/debug_dropdown.h"
#include "debug/playable_animator.h"
#include "engine/anim/particle_system.h"
#include "engine/base/log.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/widget_utils.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

constexpr char kCanvas[] = "UI/Debug/TestScenes/Canvas";
/// From UI units to a card's.
constexpr float kBadgeScale = 0.05f;
constexpr int kBadgeOrder = 100;

/// The scene's canvas with a dropdown that starts with an empty option.
Ref<DebugDropdown> MakeCanvas(SceneBase& scene, void (*showAgain)(SceneBase&)) {
    const SceneObject canvas = WidgetManager::CreateTemplate(kCanvas);
    // Null comes back both here and when the canvas has no dropdown child, so callers need only
    // one test.
    if (!canvas) return nullptr;
    // The controls are laid out in the canvas's own units at its present size.
    if (const Ref<CanvasScaler> scaler = canvas.GetComponent<CanvasScaler>()) {
        scaler->SetReferenceResolution(scaler->CanvasSize());
    }
    const Ref<DebugDropdown> dropdown = canvas.GetChildren<DebugDropdown>("Dropdown");
    // Has to go in before the callers add their entries: it takes index 0, which the handlers read
    // as "show nothing", and so the first real entry is 1.
    if (dropdown) dropdown->AddOptions({""});
    if (const SceneObject button = canvas.GetChildren("Button")) {
        if (const Ref<ButtonMotion> motion = button.GetComponent<ButtonMotion>()) {
            // The scene is held in a Ref and tested at each press, because the button may outlive
            // it. The cast inside `showAgain` is unchecked, so a caller has to name its own class
            // there.
            motion->SetOnPressCallback([scene = Ref<SceneBase>(scene), showAgain] {
                if (scene) showAgain(*scene);
            });
        }
    }
    return dropdown;
}

}  // namespace

void TestTostrimSceneManager::CreateSceneLayout() {
    // A scene without a "Cube", or a cube without the animator, is left as it is.
    if (const Ref<Object> cube = Object::FindInScene("Cube")) {
        if (const Ref<PlayableAnimator> animator = cube->GetComponent<PlayableAnimator>()) animator->Play("Pack1");
    }
}

void TestWidgetSceneManager::CreateSceneLayout() {
    _dropDown =
        MakeCanvas(*this, [](SceneBase& scene) { static_cast<TestWidgetSceneManager&>(scene).ButtonOnClick(true); });
    if (!_dropDown) return;
    std::vector<std::string> options;
    // Drops the three characters "UI/" that DropdownOnValueChanged puts back, so
    // "UI/Debug/TestScenes/Canvas" is listed as "Debug/TestScenes/Canvas". Each listed path has to
    // begin with that prefix.
    for (const std::string& path : WidgetUtils::GetWidgetList()) options.push_back(path.substr(3));
    _dropDown->AddOptions(options);
    _dropDown->SetOnValueChanged(Bind(&TestWidgetSceneManager::DropdownOnValueChanged));
}

void TestWidgetSceneManager::DropdownOnValueChanged(int value) {
    // Done before the value is looked at, so that choosing the empty entry clears the screen.
    if (_ui) _ui.DestroySceneObject();
    _ui = nullptr;
    if (value <= 0 || !_dropDown) return;
    _ui = WidgetManager::CreateTemplate("UI/" + _dropDown->Options().at(static_cast<size_t>(value)));
}

void TestWidgetSceneManager::ButtonOnClick(bool flg) {
    // Passes on the value already chosen, which replaces the shown template with a fresh copy.
    if (_dropDown) DropdownOnValueChanged(_dropDown->Value());
}

void TestParticleSceneManager::CreateSceneLayout() {
    _dropDown =
        MakeCanvas(*this, [](SceneBase& scene) { static_cast<TestParticleSceneManager&>(scene).ButtonOnClick(true); });
    for (const std::string& name : ParticleManager::GetParticleList()) {
        // Added before the template is made, so a particle that cannot be created still has its
        // entry in the list.
        if (_dropDown) _dropDown->AddOptions({name});
        const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name);
        if (!particle) continue;
        CheckParticle(name, *particle);
        // Has to follow the check, which reports a particle that is not enabled.
        particle->SetEnabled(false);
        particle->GetObject().Destroy();
    }
    if (_dropDown) _dropDown->SetOnValueChanged(Bind(&TestParticleSceneManager::DropdownOnValueChanged));
}

void TestParticleSceneManager::CheckParticle(const std::string& name, ParticleBase& particle) {
    if (!particle.IsEnabled() || !particle.GetObject().IsActiveInHierarchy()) {
        Log::Error("{}の{}が非アクティブ状態でコミットされています。", name, kTemplateWord);
    }
    for (const Ref<ParticleSystem>& system : particle.GetObject().GetComponentsInChildren<ParticleSystem>()) {
        const std::string& holder = system->GetObject().Name();
        // Only the first material is looked at, and the test for an empty list keeps `front()`
        // valid. One system gives at most one of these two messages.
        if (system->Materials().empty()) {
            Log::Error("「{}」の{}、「{}」にマテリアルが設定されていない可能性があります", name, kObjectWord, holder);
        } else if (!system->Materials().front().mainTexture) {
            Log::Error("「{}」の{}、「{}」のテクスチャが剥がれている可能性があります", name, kObjectWord, holder);
        }
    }
}

void TestParticleSceneManager::DropdownOnValueChanged(int value) {
    if (_particle) {
        // The old particle is not destroyed here: with looping off and auto-destroy on it can play
        // out and remove itself, perhaps while the next one is already showing.
        _particle->SetLoop(false);
        _particle->SetAutoDestroy(true);
        _particle = nullptr;
    }
    if (value <= 0 || !_dropDown) return;
    _particle = ParticleManager::Instance().CreateTemplate(_dropDown->Options().at(static_cast<size_t>(value)));
    // Keeps a particle that has run its course in place until another choice releases it.
    if (_particle) _particle->SetAutoDestroy(false);
}

void TestParticleSceneManager::ButtonOnClick(bool flg) {
    if (_dropDown) DropdownOnValueChanged(_dropDown->Value());
}

void TestWelkodaSceneManager::CreateSceneLayout() {
    // OnTouchEnded switches this off again, so touches are taken only until the first one ends.
    SetIsTouchActive(true);
    const Ref<FBXAllyCardMotionController> card =
        FBXAllyCardMotionController::Create(CardRare::kB, CardKind::kCharacter);
    const Ref<Anim2DNew> badge = Anim2DManager::Instance().CreateTemplate<Anim2DNew>();
    if (!card || !badge) return;
    // The badge's size in a card's units; under the card it keeps that size whatever the model's own scale.
    badge->SetLocalScale(kBadgeScale);
    badge->SetParent(card->GetObject(), true);
    // Drawn by the camera that draws the card, lying on its upper corner.
    badge->GetSceneObject().SetLayerAllChildren(card->GetObject());
    badge->SetRotate(90, 0, 0);
    // Set after SetParent, so the offset is measured from the card.
    badge->SetLocalPosition(1.6f, 0.3f, 2.8f);
    badge->SetSortingLayerAllChildren(SortingLayerKind::kCardAndCharacterLayer);
    badge->SetSortingOrderOnlyAllChildren(kBadgeOrder);
    badge->Play();
}

// Classes with empty bodies are registered as well. Of the SceneBase scenes, only
// TestTostrimSceneManager has no main UI class to go with it.
VELTRUNE_COMPONENT(TestMiravelSceneManager);
VELTRUNE_COMPONENT(TestTostrimSceneManager);
VELTRUNE_COMPONENT(TestWidgetSceneManager);
VELTRUNE_COMPONENT(TestParticleSceneManager);
VELTRUNE_COMPONENT(TestWelkodaSceneManager);
VELTRUNE_COMPONENT(TestMiravelSceneMainUIManager);
VELTRUNE_COMPONENT(TestWidgetSceneMainUIManager);
VELTRUNE_COMPONENT(TestParticleSceneMainUIManager);
VELTRUNE_COMPONENT(TestWelkodaSceneMainUIManager);
VELTRUNE_COMPONENT(Anim2DSimulatorSceneManager);

}  // namespace veltrune
