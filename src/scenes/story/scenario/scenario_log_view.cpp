/*
 * Keeps one cell per message and shows them in a scrollable panel that grows open and folds shut.
 * Cells are added while the panel is closed or open; `Open` and `Close` only start the animations,
 * and `OnOpen` and `OnClose` finish the work when these end.
 */
#include "scenes/story/scenario/scenario_log_view.h"

#include "engine/ui/scroll_view.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr float kMaskFadeMax = 0.75f;
constexpr float kOpenDuration = 0.3f;
constexpr float kCloseDuration = 0.2f;
// Vertical distance between two neighbouring cells.
constexpr float kCellPitch = 330;
constexpr size_t kCellsInView = 4;

}  // namespace

Ref<ScenarioLogView> ScenarioLogView::Create() {
    const auto view = WidgetManager::CreateTemplate<ScenarioLogView>("UI/Scenes/ScenarioScene/ScenarioLogView");
    view->Setup();
    return view;
}

void ScenarioLogView::Setup() {
    _logScrollView = GetChildren<ScrollView>("Contents/ScrollView");
    _logScrollView->SetEnabled(false);
    SetButtonMotionAndCallback("Contents/CloseButton", Bind(&ScenarioLogView::Close),
                               SoundEffectDefine::kNegativeTouch);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    SetActive(false);
}

// The new cell stays where the template puts it, and the earlier ones move up by one pitch: after
// three messages the oldest is 660 higher. Scrolling is enabled from the fifth cell on.
void ScenarioLogView::CreateLogCell(const std::string& speaker, const std::string& message) {
    const SceneObject cell =
        WidgetManager::CreateTemplate("UI/Scenes/ScenarioScene/ScenarioLogCell", _logScrollView->GetObject());
    ReplaceTextString(cell.GetChildren("NameLabel"), speaker.empty() ? "" : "【" + speaker + "】");
    ReplaceTextString(cell.GetChildren("ScenarioLabel"), message);
    for (const SceneObject& earlier : _logList) earlier.SetLocalPositionY(earlier.GetLocalPosition().y + kCellPitch);
    _logList.push_back(cell);
    _logScrollView->SetEnabled(_logList.size() > kCellsInView);
}

void ScenarioLogView::Open() {
    SetActive(true);
    // Measured at full size: a collapsed list has no extent.
    GetChildren("Contents").SetLocalScale(1);
    ShowNewest();
    GetChildren("Contents").SetLocalScale(0);
    GetChildren("Contents").ScaleTo(Vec3(1), kOpenDuration, Ease::kOutBack, Bind(&ScenarioLogView::OnOpen));
    TweenAlpha::Begin(*GetChildren("Mask"), kOpenDuration, 0, kMaskFadeMax);
}

// The back key closes the panel only once it is fully open, and is given up in `OnClose`.
void ScenarioLogView::OnOpen() {
    SceneBase::GetInstance()->SetAndroidBackKeyCallback(GetObject(), Bind(&ScenarioLogView::Close), true);
}

void ScenarioLogView::Close() {
    // Only the height shrinks; the object stays active until the tween ends, so that the folding
    // is seen.
    GetChildren("Contents").ScaleTo({1, 0, 1}, kCloseDuration, Ease::kInBack, Bind(&ScenarioLogView::OnClose));
    TweenAlpha::Begin(*GetChildren("Mask"), kCloseDuration, kMaskFadeMax, 0);
}

void ScenarioLogView::OnClose() {
    SceneBase::GetInstance()->RemoveAndroidBackKeyCallback(GetObject());
    SetActive(false);
}

void ScenarioLogView::ShowNewest() {
    // With four cells or fewer there is nothing to scroll.
    if (!_logScrollView->IsEnabled()) return;
    _logScrollView->StopMoving();
    _logScrollView->SetScrollAmount(1);
}

VELTRUNE_COMPONENT(ScenarioLogView);

}  // namespace veltrune
