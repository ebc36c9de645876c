/*
 * Builds a list of cells from one template inside a scroll view, with a scroll bar beside it and
 * slide effects for opening, closing and refilling. OnCreate makes the grid that holds the cells,
 * so it has to run before Init, which adds the cells and then the bar. The first cell's size fixes
 * the pitch that positions, colliders and the visibility test share. Closing ends in
 * RemoveTableViewComponent, which takes down the grid and the bar.
 */
#include "framework/widget/common_table_view.h"

#include "engine/scene/collider.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/layouts.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_tweens.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

constexpr float kOpenDuration = 0.1f;
constexpr float kCloseDuration = 0.05f;
constexpr float kCloseDelay = 0.1f;
constexpr float kRemakeDelay = 0.3f;

}  // namespace

// CommonTableCell

Ref<CommonTableCell> CommonTableCell::Create(Object& cell, Ref<ScrollView> scrollView, int depth) {
    const Ref<CommonTableCell> self = cell.AddComponent<CommonTableCell>();
    FitCollider(cell);
    cell.AddComponent<ScrollDragRelay>()->SetScrollView(scrollView);
    self->SetDepth(depth + 1);
    return self;
}

void CommonTableCell::SetCellTouchCallback(CellTouchDelegate callback) {
    GetObject().GetOrAddComponent<ButtonMotion>();
    // The index is read at the moment of the tap, not when the callback is set.
    _buttonMotion = SetButtonMotionAndCallback(GetObject(), [this, callback] { callback(*this, _cellIndex); });
}

void CommonTableCell::VerticalOpenEffect(float scrollPanelWidth, Action callback) {
    // Home is always at x 0, so a cell that VerticalCloseEffect has moved to the left returns to
    // its column.
    const Vec3 home = GetLocalPosition() * Vec3(0, 1, 1);
    const float rank = _cellIndex + 1;
    // Distance and duration both grow with the rank, so cells travel at the same average speed and
    // arrive in turn. With a panel 600 wide, cell 0 starts at x 600 and takes 0.1 seconds, and
    // cell 2 starts at 1800 and takes 0.3.
    TweenPosition::Begin(GetObject(), rank * kOpenDuration, home + Vec3(rank * scrollPanelWidth, 0, 0), home)
        ->onFinished.Set(std::move(callback));
}

void CommonTableCell::VerticalCloseEffect(int animaIx, float scrollPanelWidth, Action callback) {
    const auto tween =
        TweenPosition::Begin(GetObject(), kCloseDuration, GetLocalPosition() - Vec3(scrollPanelWidth, 0, 0));
    // The third cell to leave has animaIx 2, so it starts after 0.2 seconds and is gone at 0.25.
    tween->SetDelay(animaIx * kCloseDelay);
    tween->onFinished.Set(std::move(callback));
    // A cell on its way out must not take a tap. RemakeCell enables the button again once the cell
    // is refilled.
    if (_buttonMotion) _buttonMotion->SetEnabled(false);
}

// CommonScrollBar

void CommonScrollBar::Init(ScrollBarKind kind) {
    const char* path = kind == ScrollBarKind::kFirst ? "UI/Common/ScrollBar" : "UI/Common/ScrollBar2";
    // The bar is made beside the scroll view, not inside it, so it needs its own removal in
    // DestroyScrollBar.
    const SceneObject bar = WidgetManager::CreateTemplate(path, GetParent());
    _bar = bar.GetComponent<ScrollBar>();
    _back = bar.GetChildren<SpriteWidget>("Background");
    _fore = bar.GetChildren<SpriteWidget>("Foreground");

    const Ref<ScrollView> scrollView = GetComponent<ScrollView>();
    const Vec2 window = scrollView->GetPanel().Size();
    // The heights are set first because the position below is worked out from the new height of
    // _back.
    _back->SetHeight(window.y);
    _fore->SetHeight(window.y);
    _bar->ForceUpdate();
    scrollView->SetScrollBar(_bar);

    const Vec3 origin = GetLocalPosition();
    const int halfWidth = _back->Width() / 2;
    const int halfHeight = _back->Height() / 2;
    // Places the bar against the right edge of the window. With origin x 0, a window 600 wide and
    // a bar 20 wide, x is 300 + 10 = 310.
    SetLocalPosition(origin.x + window.x / 2 + halfWidth, origin.y + halfHeight, 0);
}

void CommonScrollBar::SetDepth(int depth) {
    _back->SetDepth(depth);
    _fore->SetDepth(depth + 1);
}

void CommonScrollBar::SetActive(bool flg) {
    if (_bar) _bar->GetObject().SetActive(flg);
}

void CommonScrollBar::SetLocalPosition(float x, float y, float z) { _bar->GetObject().SetLocalPosition({x, y, z}); }

void CommonScrollBar::SetParentInternal(Ref<Object> parent) { _bar->GetObject().SetParent(parent); }

// CommonTableView

Ref<CommonTableView> CommonTableView::Create(Ref<Object> scrollView, const std::string& cellTemplatesName,
                                             int initCellCnt, int depth, CreateCellDelegate createCellCallback,
                                             CellButtonKind cellKind, ScrollBarKind scrollBarKind, Vec2 padding) {
    const Ref<CommonTableView> table = scrollView->AddComponent<CommonTableView>();
    table->Init(cellTemplatesName, initCellCnt, depth, std::move(createCellCallback), cellKind, scrollBarKind, padding);
    return table;
}

void CommonTableView::OnCreate() {
    _scrollView = GetComponent<ScrollView>();
    // Without a scroll view _grid stays null, and Init must not be called.
    if (!_scrollView) return;
    _scrollViewOriginPosition = GetLocalPosition();
    _scrollViewHeight = _scrollView->GetPanel().Height();

    const bool isVertical = _scrollView->GetMovement() == ScrollView::Movement::kVertical;
    _grid = Object::Create("Grid", GetObject())->AddComponent<Grid>();
    _grid->SetArrangement(isVertical ? Arrangement::kVertical : Arrangement::kHorizontal);
    // Half the panel height up; TakePitch later lowers the grid by half a pitch.
    _grid->GetObject().SetLocalPosition({0, _scrollViewHeight / 2, 0});
    // A vertical table places its cells itself, and its opening effect may already have moved them.
    _grid->SetEnabled(!isVertical);
}

void CommonTableView::Init(const std::string& cellTemplatesName, int initCellCnt, int depth,
                           CreateCellDelegate createCellCallback, CellButtonKind cellKind, ScrollBarKind scrollBarKind,
                           Vec2 padding) {
    _cellButtonKind = cellKind;
    _cellTemplatesName = cellTemplatesName;
    _createCellCallback = std::move(createCellCallback);
    _padding = padding;
    _depth = depth;
    // The fields above are set before this point because AddCell reads them.
    _scrollView->GetPanel().SetDepth(depth);
    for (int i = 0; i < initCellCnt; ++i) AddCell();

    _scrollBar = AddComponent<CommonScrollBar>();
    _scrollBar->Init(scrollBarKind);
    // Scrolling is on only if the cells are taller than the panel. With a height of 800 and a
    // pitch of 110, seven cells (770) do not scroll and eight (880) do. The bar must exist by now,
    // since SetScrollEnabled shows or hides it.
    SetScrollEnabled(_scrollViewHeight < _grid->CellHeight() * _cellList.size());
}

void CommonTableView::AddCell() {
    const int index = static_cast<int>(_cellList.size());
    const SceneObject object = WidgetManager::CreateTemplate(_cellTemplatesName, _grid->GetObject());
    object->SetName(object->Name() + std::to_string(index));
    _cellNameList.push_back(object->Name());

    const Ref<Widget> widget = object.GetComponent<Widget>();
    // Only the first cell sets the pitch, and it must do so before the position and collider size
    // below are taken from it.
    if (!std::exchange(_cellInitFlg, true)) TakePitch(widget->Size());

    const Ref<CommonTableCell> cell = CommonTableCell::Create(*object, _scrollView, _depth);
    cell->SetCellIndex(index);
    cell->SetCellPositionY(_grid->CellHeight());
    // Keeps the widget from resizing the collider, which is to fill the whole pitch, padding
    // included, so that no gap between cells is dead to touch.
    widget->SetAutoResizeCollider(false);
    object.GetComponent<BoxCollider>()->SetSize({_grid->CellWidth(), _grid->CellHeight(), 0});
    if (_cellButtonKind == CellButtonKind::kButtonMotion) {
        cell->SetCellTouchCallback(Bind([this](CommonTableCell& tapped, int at) {
            // _cellTouchCallback is looked up on each tap, so it can be set or replaced after the
            // cells are made.
            if (!RefuseTouch(at)) Call(_cellTouchCallback, tapped, at);
        }));
    }

    // The cell joins the list before its callback runs, so the callback can already find it in
    // GetCellList.
    _cellList.push_back(cell);
    Call(_createCellCallback, *cell, index);
}

void CommonTableView::TakePitch(Vec2 cellSize) {
    // Fractions are cut off: a cell height of 100.5 with padding 10 gives a pitch of 110.
    const Vec2 pitch = glm::trunc(cellSize + _padding);
    _grid->SetCellWidth(pitch.x);
    _grid->SetCellHeight(pitch.y);
    const SceneObject grid = _grid->GetObject();
    grid.SetLocalPositionY(grid.GetLocalPosition().y - pitch.y / 2);
}

float CommonTableView::PanelWidth() const { return _scrollView->GetPanel().Width(); }

std::vector<int> CommonTableView::GetViewCellIndexList() const {
    const Panel& panel = _scrollView->GetPanel();
    const float pitch = _grid->CellHeight();
    std::vector<int> indices;
    for (const Ref<CommonTableCell>& cell : _cellList) {
        if (!cell) continue;
        const float belowTop = panel.ClipOffset().y - cell->GetLocalPosition().y;
        // One pitch of slack is allowed at both ends. Unscrolled, with a height of 800 and a pitch
        // of 110, cell 8 at 880 is within 910 and cell 9 at 990 is not. The result keeps the order
        // of _cellList.
        if (belowTop >= -pitch && belowTop <= panel.Height() + pitch) indices.push_back(cell->GetCellIndex());
    }
    return indices;
}

void CommonTableView::SetScrollEnabled(bool flag) {
    _scrollView->SetEnabled(flag);
    _scrollBar->SetActive(flag);
}

void CommonTableView::ScrollPositionReset() {
    if (GetActive() && _grid && !_grid->IsDoomed()) return _scrollView->ResetPosition();
    // With the table inactive or its grid gone or going, the view is put back by hand to the
    // position that OnCreate saved.
    _scrollView->StopMoving();
    _scrollView->GetPanel().SetClipOffset({0, 0});
    SetLocalPosition(_scrollViewOriginPosition);
}

void CommonTableView::DestroyScrollBar() {
    if (_scrollBar && _scrollBar->GetBar()) _scrollBar->GetBar()->GetObject().Destroy();
}

void CommonTableView::VerticalOpenEffect(Action callback) {
    const std::vector<int> shown = GetViewCellIndexList();
    if (shown.empty()) return Call(callback);
    for (const int index : shown) {
        // The last shown cell has the longest tween, so its end is the end of the whole effect.
        _cellList[index]->VerticalOpenEffect(PanelWidth(), index == shown.back() ? callback : nullptr);
    }
}

void CommonTableView::VerticalCloseEffect(Action callback) {
    // Set first, so that a RemakeCell still waiting to refill its cell gives up.
    _isClose = true;
    const Action finish = Bind([this, callback] {
        RemoveTableViewComponent();
        Call(callback);
    });
    const std::vector<int> shown = GetViewCellIndexList();
    if (shown.empty()) return finish();
    for (int order = 0; const int index : shown) {
        // The delay counts shown cells rather than indices, so a table scrolled far down starts to
        // close at once.
        _cellList[index]->VerticalCloseEffect(order++, PanelWidth(), index == shown.back() ? finish : nullptr);
    }
}

void CommonTableView::RemakeCell(int cellIndex) {
    // An index outside the list throws std::out_of_range.
    const Ref<CommonTableCell> cell = _cellList.at(cellIndex);
    const auto refill = [this, cell, cellIndex] {
        // The close effect has taken the cell over, and waits for the end of its tween.
        if (_isClose) return;
        Call(_createCellCallback, *cell, cellIndex);
        if (_cellButtonKind == CellButtonKind::kButtonMotion) cell->SetButtonEnabled(true);
        cell->VerticalOpenEffect(PanelWidth(), nullptr);
    };
    // The index serves as the delay, so cells remade together leave in turn. Cell 3 waits 0.3
    // seconds, slides out in 0.05, stays away for 0.3 and then slides back in over 0.4.
    cell->VerticalCloseEffect(cellIndex, PanelWidth(), Bind([this, refill] { DelayMethod(refill, kRemakeDelay); }));
}

void CommonTableView::RemoveTableViewComponent() {
    if (_grid) _grid->GetObject().Destroy();
    DestroyComponent();
    // Must precede the removal of CommonScrollBar, through which the bar is reached.
    DestroyScrollBar();
    RemoveComponent<CommonScrollBar>();
    ScrollPositionReset();
}

}  // namespace veltrune
