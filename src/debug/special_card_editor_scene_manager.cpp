#include "debug/special_card_editor_scene_manager.h"

#include "battle/model/player/field_card_controller.h"
#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "data/master/character_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/equipment_master.h"
#include "data/master/support_master.h"
#include "debug/debug_scenes.h"
#include "engine/base/log.h"
#include "engine/draw/material.h"
#include "engine/draw/renderer.h"
#include "engine/scene/template_node.h"
#include "engine/ui/label.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/widget_utils.h"
#include "net/http_manager.h"
#include "scenes/cards/detail/card_showcase.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr uint32_t kSleeveId = 1001;
constexpr int kUiFrameQueue = 4000;
constexpr float kGrayR = 0.3f;
constexpr float kGrayG = 0.6f;
constexpr float kGrayB = 0.1f;
constexpr int kUnitRarities = 4;
constexpr int kEquipmentRarities = 3;

struct ModeLayout {
    bool show3D;
    bool showUI;
    Vec3 cardPosition;
    float cardScale;
    Vec3 uiCardPosition;
    float uiCardScale;
    Vec2 view3D;
    Vec2 viewUI;
    const char* label;
};

/// By `ViewMode`: what shows, and where.
constexpr std::array<ModeLayout, 3> kLayouts = {{
    {true, true, {-6.97f, 0, 0}, 1.8f, {274, 0, 0}, 72, {-274, -454}, {274, -454}, "3D&UI"},
    {true, false, {0, 0, 0}, 3, {}, 0, {0, -590}, {}, "3D"},
    {false, true, {}, 0, {0, 40, 0}, 100, {}, {0, -590}, "UI"},
}};

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void SpecialCardEditorSceneManager::Read(const TemplateNode& node) {
    node.Read("rareIndex", _rareIndex);
    node.Read("particle", _particle);
    node.Read("anim2D", _anim2D);
    node.Read("grayScale", _isGrayScale);
    int viewMode = 0;
    node.Read("viewMode", viewMode);
    _viewMode = static_cast<ViewMode>(std::clamp(viewMode, 0, 2));
}

void SpecialCardEditorSceneManager::OnCreate() {
    DebugScenes::RequestCardTables();
    _nowGrayScale = _isGrayScale;
}

void SpecialCardEditorSceneManager::OnStart() {
    UIRootManager::Create();
    _ui = WidgetManager::CreateTemplate("UI/Debug/SpecialCardEditorScene/MainUI");
    _cardParent = Object::FindInScene("CardParent");
    StartRoutine(SetUp());
}

void SpecialCardEditorSceneManager::OnUpdate() { HttpManager::Instance().Update(); }

Routine SpecialCardEditorSceneManager::SetUp() {
    while (!HttpManager::Instance().IsWait()) co_await NextFrame();

    CardKind kind = CardKind::kSupport;
    int rarity = _rareIndex - kUnitRarities - kEquipmentRarities + 1;
    if (_rareIndex < kUnitRarities) {
        kind = CardKind::kCharacter;
        rarity = _rareIndex + 1;
    } else if (_rareIndex < kUnitRarities + kEquipmentRarities) {
        kind = CardKind::kEquipment;
        rarity = _rareIndex - kUnitRarities + 1;
    }
    CardMasterValue::Ptr found;
    for (const auto& row : CardMaster::Instance().GetValueToList()) {
        if (static_cast<int>(row->GetRarity()) == rarity && row->GetKind() == kind) {
            found = row;
            break;
        }
    }
    if (!found) {
        Log::Error("{}", kMissingCard);
        co_return;
    }
    // The live row stays as it is: a special card cannot be crafted.
    const auto row = std::make_shared<CardMasterValue>(*found);
    row->_specialCard = true;
    row->SetSpecialCardAnim2DPath("SPCard/" + _anim2D + "/Prefab/" + _anim2D);
    row->SetSpecialCardParticlePath(_particle.empty() ? "" : "SPCard/" + _particle);

    SetLabel("SystemUI/SSName", _anim2D);
    SetLabel("SystemUI/ParticleName", _particle);
    BindButton("SystemButtons/ViewMode/Button", &SpecialCardEditorSceneManager::SetViewMode);
    BindButton("SystemButtons/GrayScale/Button", &SpecialCardEditorSceneManager::ToggleGray);
    BindButton("SystemButtons/Hologram/Button", &SpecialCardEditorSceneManager::ToggleHologram);

    _card = FieldCardController::Create(PlayerCamp::kMy, row, kSleeveId);
    if (_cardParent) _card->SetParent(_cardParent);
    _card->SetLocalPosition(0, 0, 0);
    _uiCard = CreateUiCard(row, Ui("UICardParent"), Vec3(0), 1, SortingLayerKind::kMainUILayer);
    _uiCard->ShowDetail();
    _uiCard->SetLayerAllChildren(LayerKind::kUI);
    _uiCard->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    if (const Ref<Renderer> frame = _uiCard->GetObject().Find<Renderer>("Controller/Card/Frame")) {
        for (Material& material : frame->Materials()) material.SetRenderQueue(kUiFrameQueue);
    }
    if (_isGrayScale) _card->SetGrayScale(true, kGrayR, kGrayG, kGrayB);
    _card->SetHologramActive(false);
    _uiCard->SetHologramActive(false);
    SetLabel("SystemButtons/GrayScale/Button/Label", OnOff(_nowGrayScale));
    SetLabel("SystemButtons/Hologram/Button/Label", OnOff(_isHologram));
    ShowMode(_viewMode);

    SoundManager::Create();
    co_await NextFrame();
}

void SpecialCardEditorSceneManager::SetViewMode() {
    ShowMode(static_cast<ViewMode>((static_cast<int>(_viewMode) + 1) % static_cast<int>(kLayouts.size())));
}

void SpecialCardEditorSceneManager::ShowMode(ViewMode mode) {
    const ModeLayout& layout = kLayouts[static_cast<size_t>(mode)];
    _viewMode = mode;
    const SceneObject uiParent = Ui("UICardParent");
    if (_cardParent) {
        _cardParent.SetActive(layout.show3D);
        if (layout.show3D) {
            _cardParent.SetPosition(layout.cardPosition);
            _cardParent.SetLocalScale(layout.cardScale);
        }
    }
    if (uiParent) {
        uiParent.SetActive(layout.showUI);
        if (layout.showUI) {
            uiParent.SetLocalPosition(layout.uiCardPosition);
            uiParent.SetLocalScale(layout.uiCardScale);
        }
    }
    for (const auto& [name, shown, at] :
         {std::tuple{"3DView", layout.show3D, layout.view3D}, std::tuple{"UIView", layout.showUI, layout.viewUI}}) {
        const SceneObject view = Ui(name);
        if (!view) continue;
        view.SetActive(shown);
        if (shown) view.SetLocalPosition(at.x, at.y);
    }
    SetLabel("SystemButtons/ViewMode/Button/Label", layout.label);
}

void SpecialCardEditorSceneManager::ToggleGray() {
    _nowGrayScale = !_nowGrayScale;
    for (const Ref<FieldCardController>& card : {_card, _uiCard}) {
        if (card) card->SetGrayScale(_nowGrayScale, kGrayR, kGrayG, kGrayB);
    }
    SetLabel("SystemButtons/GrayScale/Button/Label", OnOff(_nowGrayScale));
}

void SpecialCardEditorSceneManager::ToggleHologram() {
    _isHologram = !_isHologram;
    for (const Ref<FieldCardController>& card : {_card, _uiCard}) {
        if (card) card->SetHologramActive(_isHologram);
    }
    SetLabel("SystemButtons/Hologram/Button/Label", OnOff(_isHologram));
}

SceneObject SpecialCardEditorSceneManager::Ui(const std::string& path) const {
    return _ui ? _ui.GetChildren(path) : nullptr;
}

void SpecialCardEditorSceneManager::SetLabel(const std::string& path, const std::string& text) const {
    const SceneObject label = Ui(path);
    if (const Ref<Label> found = label ? label.GetComponent<Label>() : nullptr) found->SetText(text);
}

void SpecialCardEditorSceneManager::BindButton(const std::string& path,
                                               void (SpecialCardEditorSceneManager::*press)()) {
    const SceneObject button = Ui(path);
    if (const Ref<ButtonMotion> motion = button ? button.GetComponent<ButtonMotion>() : nullptr) {
        motion->SetOnPressCallback(Bind(press));
    }
}

VELTRUNE_COMPONENT(SpecialCardEditorSceneManager);

}  // namespace veltrune
