#pragma once

#include <array>
#include <vector>
#include "data/master/card_master.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class AllSellUI;
class FilterPopup;
class WidgetTouch;

/// The pages of the card book: sixteen cards of one class at a time, running on from class to class.
class PossCardListUI : public WidgetBase {
public:
    enum class DisplayMode { kNone, kAllCards, kPossessionCards, kDisassemblyCards };
    static constexpr int kCardListMax = 16;
    static constexpr std::array kClassList = {CardClass::kSev,  CardClass::kRud,  CardClass::kLume,
                                              CardClass::kGesh, CardClass::kBrum, CardClass::kCommon};

    static Ref<PossCardListUI> Create();

    /// While a page is being built or turned, the list ignores the player.
    bool IsProcessing() const { return _rebuild.IsRunning(); }
    void SetClass(CardClass cardClass);
    void SetMode(DisplayMode displayMode, bool isAnimation);
    void OpenDescription(bool firstTime = false) const;
    /// Runs after one card was created or sold.
    void SetCardTradeCallback(Action callback) { _cardTradeCallback = std::move(callback); }
    void SetAllCardSellCallback(Action callback) { _allCardSellCallback = std::move(callback); }

private:
    enum class Curl { kNone, kForward, kBackward };

    void Setup();
    void BindFilter();
    void BindSwipes(WidgetTouch& touch);
    void UpdateModeButtons();
    /// Lists the shown class anew, and goes to its first page if the list has changed.
    void SetCardData();
    int PageMax() const;
    void TurnPage(int step);
    void ReloadDisplay(Curl curl);
    Routine Rebuild(Curl curl);
    void AddCard(const CardMasterValue::Ptr& row, int place);
    /// Brings the page that was built off the screen into view.
    void CardMovement();
    void OpenDetail(uint32_t cardId);

    SceneObject _mainListBase;
    SceneObject _captureListBase;
    Ref<AllSellUI> _allSellUI;
    Ref<FilterPopup> _cardFilterPopup;
    DisplayMode _currentDisplayMode = DisplayMode::kNone;
    DisplayMode _prevDisplayMode = DisplayMode::kNone;
    int _classPage = 0;
    int _page = 0;
    CardMaster::RowList _cardDataList;
    RoutineHandle _rebuild;
    Action _cardTradeCallback;
    Action _allCardSellCallback;
};

}  // namespace veltrune
