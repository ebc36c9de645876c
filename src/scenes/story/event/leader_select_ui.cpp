/*
 * Builds the row of leader cells once, in `Setup`, from the entries gathered before it, and marks
 * the choice by re-parenting one shared frame from cell to cell. A row with more than `kViewCell`
 * entries keeps its scroll view, whose position `OnUpdate` reads to switch the arrows.
 */
#include "scenes/story/event/leader_select_ui.h"

#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "scenes/shop/shop_views.h"
#include "scenes/story/class_select_ui_base.h"

namespace veltrune {
namespace {

constexpr float kSelectedFrameScale = 0.971f;

}  // namespace

void LeaderSelectUI::Setup() {
    const SceneObject strip = GetChildren("SelectScroll");
    _selectView = strip.GetComponent<ScrollView>();
    _selectedFrame = CreateClassSelectedFrame(GetObject());
    _selectedFrame.SetLocalScale(kSelectedFrameScale);
    _selectedFrame.SetActive(!_leaderList.empty());

    for (size_t i = 0; i < _leaderList.size(); ++i) {
        const auto cell = LeaderSkinCell::Create(_leaderList[i].first, strip);
        const SceneObject cellObject = cell->GetSceneObject();
        cellObject->SetName(fmt::format("LeaderSkinCell{}", i));
        cell->SetCellCallback(Bind([this, i, cellObject] {
            Call(_leaderList.at(i).second);
            _selectedFrame.SetParent(cellObject);
        }));
        // The first cells land at -433, -217, -1, 215 and 431.
        cellObject.SetLocalPositionX(static_cast<float>(i) * kCellWidth + kFirstCellX);
        _cellList.push_back(cellObject);
        if (i == 0) _selectedFrame.SetParent(cellObject);
    }

    // A row that fits needs neither arrows nor scrolling. The null `_selectView` then makes
    // `OnUpdate` return at once.
    if (_leaderList.size() > kViewCell) return;
    GetChildren("SelectArrow/LeftArrow").SetActive(false);
    GetChildren("SelectArrow/RightArrow").SetActive(false);
    if (_selectView) _selectView->DestroyComponent();
    _selectView = nullptr;
}

void LeaderSelectUI::MarkCell(int idx) { _selectedFrame.SetParent(GetCell(idx)); }

void LeaderSelectUI::OnUpdate() {
    if (!_selectView || !_selectView->IsDragging()) return;
    // The strip's x falls below 0 as the row moves left. With 7 cells the right limit is 1080 -
    // 216 * 7 = -432, where the right arrow goes out.
    const float x = SceneObject(_selectView->GetObject()).GetLocalPosition().x;
    GetChildren("SelectArrow/LeftArrow").SetActive(x < 0);
    GetChildren("SelectArrow/RightArrow")
        .SetActive(x > kViewWidth - kCellWidth * static_cast<float>(_leaderList.size()));
}

VELTRUNE_COMPONENT(LeaderSelectUI);

}  // namespace veltrune
