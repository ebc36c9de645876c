#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/widget/widget_base.h"

namespace veltrune {

class Grid;
class ScrollBar;
class ScrollView;
class SpriteWidget;

/// The component that a table gives each of its cells. A cell's template needs a widget on its root.
class CommonTableCell : public WidgetBase {
public:
    using CellTouchDelegate = std::function<void(CommonTableCell& cell, int cellIndex)>;

    static Ref<CommonTableCell> Create(Object& cell, Ref<ScrollView> scrollView, int depth);

    int GetCellIndex() const { return _cellIndex; }
    void SetCellIndex(int index) { _cellIndex = index; }
    void SetCellPositionY(float cellHeight) { SetLocalPositionY(-_cellIndex * cellHeight); }
    void SetCellTouchCallback(CellTouchDelegate callback);

    /// Slides in from the right; a later cell starts further out.
    void VerticalOpenEffect(float scrollPanelWidth, Action callback);
    /// Slides out to the left, after `animaIx` others.
    void VerticalCloseEffect(int animaIx, float scrollPanelWidth, Action callback);

private:
    int _cellIndex = 0;
    Ref<ButtonMotion> _buttonMotion;
};

/// On a scroll view's object: makes a scroll bar beside it. Its operations act on the bar.
class CommonScrollBar : public BehaviourBase {
public:
    enum class ScrollBarKind { kFirst, kSecond };

    void Init(ScrollBarKind kind);
    Ref<ScrollBar> GetBar() const { return _bar; }
    void SetDepth(int depth);
    void SetActive(bool flg) override;
    void SetLocalPosition(float x, float y, float z);
    void SetParentInternal(Ref<Object> parent);

private:
    Ref<ScrollBar> _bar;
    Ref<SpriteWidget> _back;
    Ref<SpriteWidget> _fore;
};

/// Turns a scroll view into a list of cells of one template, all made at once.
class CommonTableView : public WidgetBase {
public:
    enum class CellButtonKind { kNone, kButtonMotion };
    using ScrollBarKind = CommonScrollBar::ScrollBarKind;
    using CreateCellDelegate = std::function<void(CommonTableCell& cell, int cellIndex)>;

    /// `padding` is added to the size of a cell to give the pitch.
    static Ref<CommonTableView> Create(Ref<Object> scrollView, const std::string& cellTemplatesName, int initCellCnt,
                                       int depth, CreateCellDelegate createCellCallback,
                                       CellButtonKind cellKind = CellButtonKind::kButtonMotion,
                                       ScrollBarKind scrollBarKind = ScrollBarKind::kFirst, Vec2 padding = {10, 10});
    void Init(const std::string& cellTemplatesName, int initCellCnt, int depth, CreateCellDelegate createCellCallback,
              CellButtonKind cellKind = CellButtonKind::kButtonMotion,
              ScrollBarKind scrollBarKind = ScrollBarKind::kFirst, Vec2 padding = {10, 10});

    void AddCell();
    void SetCellTouchCallback(CommonTableCell::CellTouchDelegate callback) { _cellTouchCallback = std::move(callback); }
    const std::vector<Ref<CommonTableCell>>& GetCellList() const { return _cellList; }
    const std::vector<std::string>& GetCellNameList() const { return _cellNameList; }
    /// The cells in view, and about one more beyond each edge.
    std::vector<int> GetViewCellIndexList() const;

    void SetScrollEnabled(bool flag);
    void ScrollPositionReset();
    Ref<ScrollBar> GetScrollBar() const { return _scrollBar ? _scrollBar->GetBar() : nullptr; }
    void SetScrollBarLocalPosition(float x, float y, float z) { _scrollBar->SetLocalPosition(x, y, z); }
    void SetScrollBarDepth(int depth) { _scrollBar->SetDepth(depth); }
    void SetParentToScrollBar(Ref<Object> parent) { _scrollBar->SetParentInternal(parent); }
    void DestroyScrollBar();

    void VerticalOpenEffect(Action callback = nullptr);
    /// Takes the table down before it calls back.
    void VerticalCloseEffect(Action callback = nullptr);
    bool IsClose() const { return _isClose; }
    /// Slides one cell out, fills it anew and slides it back.
    void RemakeCell(int cellIndex);
    virtual void RemoveTableViewComponent();

    void OnCreate() override;

protected:
    /// A table whose cells may be shown but not picked says why here, and the owner's callback does not run.
    virtual bool RefuseTouch(int /*cellIndex*/) { return false; }

    Ref<CommonScrollBar> _scrollBar;
    std::vector<Ref<CommonTableCell>> _cellList;
    Ref<Grid> _grid;
    Ref<ScrollView> _scrollView;

private:
    void TakePitch(Vec2 cellSize);
    float PanelWidth() const;

    std::vector<std::string> _cellNameList;
    Vec2 _padding{0};
    int _depth = 0;
    Vec3 _scrollViewOriginPosition{0};
    float _scrollViewHeight = 0;
    std::string _cellTemplatesName;
    CreateCellDelegate _createCellCallback;
    bool _cellInitFlg = false;
    CommonTableCell::CellTouchDelegate _cellTouchCallback;
    CellButtonKind _cellButtonKind = CellButtonKind::kNone;
    bool _isClose = false;
};

}  // namespace veltrune
